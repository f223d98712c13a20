#pragma once
// The ad root "AD": JudgeServerConnect on it, and under it "admob" (AdManager) and
// "pangle" (PangolinController), both inactive until the network choice switches one on,
// and "Middleware" (the façade). The whole tree survives scene loads.
namespace bistrova {
class GameObject;
namespace content {

// Builds the root in the scene being built; call once, from the loading scene.
GameObject* BuildAdRoot();

}  // namespace content
}  // namespace bistrova
