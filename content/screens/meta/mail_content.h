// The mailbox's content (screens/meta/mail): the scene of SceneEnum::Mail (BuildMailScene) and the
// row and detail pane it creates by address (RegisterMailContent).
#pragma once

namespace content {

void RegisterMailContent();
void BuildMailScene();

}  // namespace content
