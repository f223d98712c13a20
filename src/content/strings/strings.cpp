#include "content/strings/strings.h"

#include <map>
#include <string>

#include "platform/localization.h"

namespace bistrova::content {

namespace {

// One row per text so that no language can lack an entry.
constexpr StringRow kRows[] = {
    // Loading screen
    {"loading", "加载中…", "جارٍ التحميل…", "Loading…"},
    {"tagline", "三明治小店", "متجر السندويتشات", "Sandwich Shop"},
    // Main screen
    {"coins", "金币", "العملات", "Coins"},
    {"day", "天数", "اليوم", "Day"},
    {"todays_orders", "今日订单", "طلبات اليوم", "Today's orders"},
    {"order", "顾客点单", "طلب الزبون", "Order"},
    {"start", "开始", "ابدأ", "Start"},
    {"build", "建造", "البناء", "Build"},
    {"shop", "商店", "المتجر", "Shop"},
    {"settings", "设置", "الإعدادات", "Settings"},
    {"home", "主页", "الرئيسية", "Home"},
    // Cooking stages
    {"next", "下一步", "التالي", "Next"},
    {"step_place", "摆放", "الترتيب", "Place"},
    {"step_stack", "叠放", "التكديس", "Stack"},
    {"step_cut", "切开", "التقطيع", "Cut"},
    {"hint_place", "把食材拖到盘子里", "اسحب المكونات إلى الأطباق", "Drag the ingredients onto the dishes"},
    {"hint_stack", "把食材拖到面包上", "اسحب المكونات فوق الخبز", "Drag each ingredient onto the bread"},
    {"hint_cut", "推动滑块切开三明治", "حرّك المنزلق لتقطيع الساندويتش", "Slide to cut the sandwich"},
    {"perfect", "完美！", "ممتاز!", "Perfect!"},
    {"great", "太棒了！", "رائع!", "Great!"},
    {"good", "不错", "جيد", "Good"},
    {"oops", "哎呀", "أوه لا", "Oops"},
    // Settlement and rewards
    {"order_complete", "订单完成", "اكتمل الطلب", "Order complete"},
    {"reward", "奖励", "المكافأة", "Reward"},
    {"collect", "领取", "استلام", "Collect"},
    {"double", "双倍领取", "ضاعفها", "Double"},
    {"triple", "三倍领取", "ثلاثة أضعاف", "Triple"},
    {"no_thanks", "不用了", "لا، شكرًا", "No thanks"},
    {"watch_ad", "看广告", "شاهد إعلانًا", "Watch ad"},
    {"free_coins", "免费金币", "عملات مجانية", "Free coins"},
    {"ad_loading", "广告加载中", "جارٍ تحميل الإعلان", "Ad loading"},
    {"no_ad", "暂无广告", "لا يوجد إعلان الآن", "No ad right now"},
    {"advert", "广告", "إعلان", "Advert"},
    {"day_complete", "今日营业结束", "انتهى يوم العمل", "Day complete"},
    {"welcome_back", "欢迎回来", "مرحبًا بعودتك", "Welcome back"},
    {"idle_income", "离线收益", "أرباح غيابك", "Idle income"},
    // Building
    {"build_title", "装修餐厅", "طوّر مطعمك", "Build your restaurant"},
    {"level", "等级", "المستوى", "Level"},
    {"total_level", "总等级", "المستوى الكلي", "Total level"},
    {"income", "收益", "الدخل", "Income"},
    {"price", "价格", "السعر", "Price"},
    {"upgrade", "升级", "ترقية", "Upgrade"},
    {"max_level", "已满级", "أعلى مستوى", "Max level"},
    {"not_enough_coins", "金币不足", "العملات غير كافية", "Not enough coins"},
    // Skin shop
    {"skins", "皮肤", "المظاهر", "Skins"},
    {"unlock", "解锁", "فتح", "Unlock"},
    {"random_unlock", "随机解锁", "فتح عشوائي", "Random unlock"},
    {"locked", "未解锁", "مقفل", "Locked"},
    {"select", "选择", "اختيار", "Select"},
    {"selected", "已选择", "مُختار", "Selected"},
    // Settings
    {"music", "音乐", "الموسيقى", "Music"},
    {"sound", "音效", "المؤثرات الصوتية", "Sound"},
    {"language", "语言", "اللغة", "Language"},
    {"on", "开", "تشغيل", "On"},
    {"off", "关", "إيقاف", "Off"},
    {"close", "关闭", "إغلاق", "Close"},
    {"back", "返回", "رجوع", "Back"},
    // Advert overlay and banner
    {"ad_badge", "广告", "إعلان", "AD"},
    {"ad_reward_earned", "已获得奖励", "حصلت على المكافأة", "Reward earned"},
    {"ad_download", "立即下载", "حمّل التطبيق", "Download the app"},
    {"ad_dislike_title", "为什么关闭这条广告？", "لماذا تريد إغلاق هذا الإعلان؟", "Why close this ad?"},
    {"ad_not_interested", "不感兴趣", "غير مهتم", "Not interested"},
    {"ad_seen_too_often", "看过太多次了", "رأيته مرات كثيرة", "Seen it too often"},
    {"cancel", "取消", "إلغاء", "Cancel"},
    // The browser page's own notices (shown by the page, over the game)
    {"web_other_tab", "游戏正在另一个标签页中进行。", "اللعبة تعمل الآن في علامة تبويب أخرى.",
     "The game is playing in another tab."},
    {"web_play_here", "在这里玩", "العب هنا", "Play here"},
    {"web_storage_failed", "进度暂时无法保存，正在重试…", "تعذّر حفظ تقدّمك الآن، نعيد المحاولة…",
     "Your progress could not be saved just now. Trying again…"},
    {"web_new_version", "新版本已准备好", "إصدار جديد جاهز", "A new version is ready"},
    {"web_reload", "重新载入", "أعد التحميل", "Reload"},
    {"web_no_webgl2", "此浏览器无法显示游戏：它不支持 WebGL2。请使用较新的浏览器，或在浏览器设置中开启硬件加速。",
     "لا يستطيع هذا المتصفح عرض اللعبة لأنه لا يدعم WebGL2. استخدم متصفحًا أحدث أو فعّل تسريع العتاد في إعدادات المتصفح.",
     "This browser cannot show the game: it has no WebGL2. Try a newer browser, or turn on hardware acceleration in "
     "its settings."},
    {"web_canvas_label", "Bistrova 三明治小店游戏", "Bistrova، لعبة متجر السندويتشات",
     "Bistrova, a sandwich shop game"},
    {"web_full_screen", "全屏", "ملء الشاشة", "Full screen"},
};

}  // namespace

std::span<const StringRow> StringTable() { return kRows; }

void RegisterStrings(Localization& localization) {
  std::map<std::string, std::string> chinese, arabic, english;
  for (const StringRow& row : kRows) {
    const std::string key(row.key);
    chinese[key] = std::string(row.chinese);
    arabic[key] = std::string(row.arabic);
    english[key] = std::string(row.english);
  }
  localization.AddTable("Chinese", std::move(chinese));
  localization.AddTable("Arabic", std::move(arabic));
  localization.AddTable("English", std::move(english));
}

}  // namespace bistrova::content
