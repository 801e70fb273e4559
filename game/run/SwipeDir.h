#pragma once
// The direction of a recognised swipe; None when a gesture was too short or had no direction.
enum class SwipeDir { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };
