// Camera conversions (hand-computed points and round trips), the main camera and projectors.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/media/camera.h"
#include "engine/media/projector.h"
#include "engine/core/game_object.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

// Compares each axis separately, in pixels or world units depending on the caller.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  // The harness member is built before this body runs, so the screen size is set with the harness
  // already in place. The expected pixels below rely on 800 by 600.
  CameraTest() { Screen::SetSize(800, 600); }
  test::Harness h;
  // The default tag keeps a camera from becoming the main one unless a test asks for it.
  Camera* NewCamera(Vector3 position, bool ortho, const char* tag = "Untagged") {
    GameObject* g = GameObject::Create("camera");
    g->SetTag(tag);
    g->transform()->SetPosition(position);
    auto* c = g->AddComponent<Camera>();
    c->SetOrthographic(ortho);
    return c;
  }
};

TEST_F(CameraTest, OrthographicConversions) {
  Camera* c = NewCamera({0, 0, -10}, true);
  c->SetOrthographicSize(5);
  EXPECT_FLOAT_EQ(c->aspect(), 800.0f / 600.0f);
  // The z of a screen point is the depth from the camera, here 0 - (-10) = 10, not the world z.
  ExpectNear(c->WorldToScreenPoint({0, 0, 0}), {400, 300, 10});
  // x: 0.5 + 2 / (2 * 5 * 4/3) = 0.65 of 800; y: 0.5 + 1 / 10 = 0.6 of 600.
  ExpectNear(c->WorldToScreenPoint({2, 1, 0}), {520, 360, 10});
  ExpectNear(c->WorldToViewportPoint({2, 1, 0}), {0.65f, 0.6f, 10});
  // The half height is 5 and the half width 5 * 4/3 = 20/3; depth 10 from z = -10 lands on z = 0.
  ExpectNear(c->ScreenToWorldPoint({0, 0, 10}), {-20.0f / 3.0f, -5, 0});  // the bottom-left corner
  Ray r = c->ScreenPointToRay({520, 360, 0});
  // Rays start on the near plane, 0.3 in front of the camera, and the z passed in the screen point
  // does not matter.
  ExpectNear(r.origin, {2, 1, -10 + 0.3f});
  ExpectNear(r.direction, {0, 0, 1});
}

TEST_F(CameraTest, PerspectiveConversions) {
  Camera* c = NewCamera({0, 0, 0}, false);
  c->SetFieldOfView(90);  // tan(45) = 1
  // x: 0.5 + 1 / (2 * 2 * 1 * 4/3) = 0.6875 of 800; y: 0.5 + 1 / (2 * 2) = 0.75 of 600.
  ExpectNear(c->WorldToScreenPoint({1, 1, 2}), {550, 450, 2});
  ExpectNear(c->ScreenToWorldPoint({550, 450, 2}), {1, 1, 2});
  Ray center = c->ScreenPointToRay({400, 300, 0});
  ExpectNear(center.origin, {0, 0, 0.3f});
  ExpectNear(center.direction, {0, 0, 1});
  Ray corner = c->ViewportPointToRay({1, 1, 0});
  // Through (4/3, 1, 1) at depth 1.
  ExpectNear(corner.direction, Vector3(4.0f / 3.0f, 1, 1).normalized());
  // The origin is the corner direction scaled to the near plane: (4/3, 1, 1) * 0.3 = (0.4, 0.3,
  // 0.3).
  ExpectNear(corner.GetPoint(0), {0.4f, 0.3f, 0.3f});
}

TEST_F(CameraTest, RoundTripsThroughScreenSpace) {
  // Points in the camera's own space, all in front of it; the last, at depth 0.5, lies just beyond
  // the near plane at 0.3.
  const Vector3 points[] = {{0, 0, 5}, {3, -2, 12}, {-7.5f, 4, 30}, {1, 1, 0.5f}};
  for (bool ortho : {true, false}) {
    Camera* c = NewCamera({2, 3, -4}, ortho);
    c->transform()->SetRotation(Quaternion::Euler(20, 35, 10));
    // An off-centre rect of 400 by 480 pixels starting at (200, 60), so a conversion that ignored
    // the offset or the changed aspect would fail.
    c->SetRect(Rect(0.25f, 0.1f, 0.5f, 0.8f));
    for (const Vector3& local : points) {
      const Vector3 world = c->transform()->TransformPoint(local);
      const Vector3 screen = c->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3f) << "depth along the view";
      ExpectNear(c->ScreenToWorldPoint(screen), world);
      ExpectNear(c->ViewportToWorldPoint(c->WorldToViewportPoint(world)), world);
      const Ray ray = c->ScreenPointToRay(screen);
      // The direction has unit length, so the dot product is the distance along the ray. GetPoint
      // gives the world point back only if the ray passes through it.
      const float along = Vector3::Dot(world - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 2e-3f);
    }
  }
}

TEST_F(CameraTest, ConversionsFollowTheCameraAsItTurnsAndZooms) {
  // A camera that has converted points before converts after a turn or a new field of view
  // exactly as a camera set up that way from the start.
  Camera* c = NewCamera({2, 3, -4}, false);
  const Vector3 world{3, -2, 12};
  const struct {
    Vector3 euler;
    float fov;
  } views[] = {{{0, 0, 0}, 60}, {{20, 35, 10}, 60}, {{20, 35, 10}, 45}, {{-5, 0, 0}, 90}};
  for (const auto& v : views) {
    (void)c->WorldToScreenPoint(world);
    c->transform()->SetRotation(Quaternion::Euler(v.euler));
    c->SetFieldOfView(v.fov);
    Camera* fresh = NewCamera({2, 3, -4}, false);
    fresh->transform()->SetRotation(Quaternion::Euler(v.euler));
    fresh->SetFieldOfView(v.fov);
    // Exact equality, with no tolerance: both cameras should go through the same arithmetic, and
    // anything left over from the earlier view would show.
    EXPECT_EQ(c->WorldToScreenPoint(world), fresh->WorldToScreenPoint(world)) << v.fov;
  }
}

TEST_F(CameraTest, ViewportRectGivesThePixelRectAndAspect) {
  Camera* c = NewCamera({0, 0, 0}, false);
  // 0.5 + 0.75 passes 1, so the width is cut to 0.5 of the screen, or 400 pixels.
  c->SetRect(Rect(0.5f, 0, 0.75f, 1));  // clipped at the right edge
  EXPECT_EQ(c->pixelRect(), Rect(400, 0, 400, 600));
  EXPECT_EQ(c->pixelWidth(), 400);
  EXPECT_FLOAT_EQ(c->aspect(), 400.0f / 600.0f);
  // A point straight ahead lands in the middle of the rect, 400 + 400 / 2 = 600, not in the middle
  // of the screen.
  ExpectNear(c->WorldToScreenPoint({0, 0, 3}), {600, 300, 3});
  // A set aspect overrides the one derived from the pixel rect until it is reset.
  c->SetAspect(2);
  EXPECT_FLOAT_EQ(c->aspect(), 2);
  c->ResetAspect();
  EXPECT_FLOAT_EQ(c->aspect(), 400.0f / 600.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = NewCamera({0, 0, 0}, true);
  Camera* world = NewCamera({0, 0, 0}, false, "MainCamera");
  // The other camera was made first and is enabled, but lacks the tag. The count below includes
  // both, since it ignores tags.
  EXPECT_EQ(Camera::main(), world);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  world->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Retagging a live camera takes effect at the next lookup.
  ui->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), ui);
  DestroyImmediate(ui->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  // The world camera still exists, but its object is inactive, so it is not counted.
  EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST_F(CameraTest, ProjectorKeepsItsState) {
  auto* p = GameObject::Create("marker")->AddComponent<Projector>();
  // A new projector starts in perspective with an aspect ratio of 1, before any setter is called.
  EXPECT_FALSE(p->orthographic());
  EXPECT_FLOAT_EQ(p->aspectRatio(), 1);
  p->SetOrthographic(true);
  p->SetOrthographicSize(1.5f);
  p->SetAspectRatio(0.5f);
  EXPECT_FLOAT_EQ(p->orthographicSize(), 1.5f);
  EXPECT_FLOAT_EQ(p->aspectRatio(), 0.5f);
  p->SetEnabled(false);
  EXPECT_FALSE(p->enabled());
}

}  // namespace
}  // namespace engine
