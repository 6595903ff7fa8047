// The splash scene, the game's first: title, progress bar and percentage from
// assets/ui/splash.json, and the loader that brings in the menu behind them.
#pragma once

namespace content {

inline constexpr const char* kSplashScene = "Splash";
void BuildSplashScene();

}  // namespace content
