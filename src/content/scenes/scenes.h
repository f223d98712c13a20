#pragma once
// The two scenes: 0 "Loading" and 1 "Game".
namespace bistrova::content {

inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kGameSceneName = "Game";

void BuildLoadingScene();
void BuildGameScene();

}  // namespace bistrova::content
