#pragma once
// How a base field of view becomes the camera's vertical one. Fields of view are authored as base
// values for a portrait phone, where the vertical view is base ÷ aspect. A window wider than it is
// tall would get a thin letterbox of that picture (33.75° at 16:9: the runner's legs, a jump's top
// and a roll fall out of view), so from 3:4 on the vertical view stays what a 3:4 screen shows
// (base ÷ 0.75) and the extra width goes to the sides. The two meet at 3:4, so resizing through it
// never jumps.
namespace CameraView {

// The vertical field of view (degrees) for a base value at a screen aspect (width ÷ height).
float VerticalFov(float base, float aspect);
// The base value a vertical field of view stands for at that aspect (the inverse of VerticalFov).
float BaseFov(float verticalFov, float aspect);
// The horizontal view angle (degrees) of a vertical field of view at an aspect.
float HorizontalFov(float verticalFov, float aspect);

}  // namespace CameraView
