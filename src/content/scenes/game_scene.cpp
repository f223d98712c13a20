// Scene 1 "Game": the shop, the working set, the interface and the controllers that
// drive them.
#include "upgrades/camera_move.h"
#include "content/customers/customers.h"
#include "content/scenes/audio_players.h"
#include "content/scenes/build_panel.h"
#include "content/scenes/game_parts.h"
#include "content/scenes/idle_income.h"
#include "content/scenes/plate_canvas.h"
#include "content/scenes/progress_panel.h"
#include "content/scenes/restaurant.h"
#include "content/scenes/scenes.h"
#include "content/scenes/settle_panels.h"
#include "content/scenes/skin_shop.h"
#include "hud/canvas_on_click.h"
#include "order/game_manager.h"
#include "order/part_three_slider.h"
#include "order/part_two_chop_on_trigger.h"
#include "platform/particles.h"
#include "platform/ui/widgets.h"
#include "skins/skin_controller.h"

namespace bistrova::content {

// Assembles the scene in dependency order: the room, the working set and the interface come first,
// because the steps after them take their objects or look up their children by name. The manager
// and the HUD controller are then handed those objects, and the shop, boards and build view are
// attached last.
void BuildGameScene() {
  BuildShopRoom();
  GameSet set = BuildGameSet();
  GameObject* menu = BuildGameInterface();

  GameObject* director = GameObject::Create("GameManager");
  auto* manager = director->AddComponent<GameManager>();
  // FoldAim reads allModel and plate through the manager; while either is null it leaves the
  // pointer where the animator put it.
  manager->allModel = set.allModel;
  manager->plate = set.plate;
  manager->camAngle = set.camAngle;
  manager->menu = menu;
  manager->customer = set.customer;
  manager->customerPos = set.customerPos;
  manager->allHumanModel = LoadCustomerTemplates();

  // The interface's buttons look the controller up at press time, so it can be added after they
  // are built.
  auto* hud = menu->AddComponent<CanvasOnClick>();
  WireSettlePanels(*hud, menu);
  hud->plateModel = set.plate;
  hud->plateCanvas = BuildPlateCanvas();
  BuildSettingsPanel(menu);
  BuildProgressPanel(menu);
  BuildAudioPlayers();
  BuildIdleIncome();

  // MenuPanel also holds a button named "Shop", besides this panel directly under the menu.
  menu->Find("Shop")->AddComponent<SkinController>();
  BuildSkinShop(menu->Find("Shop"), BuildSkinPlane());
  // The holder comes from BuildGameSet with one hidden board per skin, in skin order.
  DressServingBoards(set.allModel->Find("SettlePallet"));

  // Switched on while the build view is open.
  set.mainCamera->AddComponent<CameraMove>()->SetEnabled(false);
  BuildBuildPanel(menu);
  // Needs the hud from above, which keeps the returned buildOpen.
  hud->build = BuildRestaurant(menu, set.mainCamera).buildOpen;
}

}  // namespace bistrova::content
