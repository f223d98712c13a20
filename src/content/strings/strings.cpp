/*
 * Holds the interface texts as one constant table and turns it into per-language lookup maps for
 * the localization object. Each row pairs a key with its texts in a fixed column order: Chinese,
 * Arabic, English, Traditional Chinese. The table can be read in two ways: as a direct view of the
 * rows, or through a registration pass that splits the columns into four maps and hands them over.
 * Both start from the same rows, so a text is added or changed in one place. Nothing here changes
 * at run time, and neither function needs the other to be called first.
 */
#include "content/strings/strings.h"

#include <map>
#include <string>

#include "platform/localization.h"

namespace bistrova::content {

namespace {

// One row per text so that no language can lack an entry.
constexpr StringRow kRows[] = {
    // Loading screen
    {"loading", "加载中…", "جارٍ التحميل…", "Loading…", "載入中…"},
    {"tagline", "三明治小店", "متجر السندويتشات", "Sandwich Shop", "三明治小店"},
    // Main screen
    {"coins", "金币", "العملات", "Coins", "金幣"},
    {"day", "天数", "اليوم", "Day", "天數"},
    {"todays_orders", "今日订单", "طلبات اليوم", "Today's orders", "今日訂單"},
    {"order", "顾客点单", "طلب الزبون", "Order", "顧客點單"},
    {"start", "开始", "ابدأ", "Start", "開始"},
    {"build", "建造", "البناء", "Build", "建造"},
    {"shop", "商店", "المتجر", "Shop", "商店"},
    {"settings", "设置", "الإعدادات", "Settings", "設定"},
    {"home", "主页", "الرئيسية", "Home", "主頁"},
    {"leave_order", "离开这个订单？", "هل تترك هذا الطلب؟", "Leave this order?", "離開這個訂單？"},
    {"leave", "离开", "مغادرة", "Leave", "離開"},
    {"keep_cooking", "继续制作", "متابعة التحضير", "Keep cooking", "繼續製作"},
    // Cooking stages
    {"next", "下一步", "التالي", "Next", "下一步"},
    {"step_place", "摆放", "الترتيب", "Place", "擺放"},
    {"step_stack", "叠放", "التكديس", "Stack", "疊放"},
    {"step_cut", "切开", "التقطيع", "Cut", "切開"},
    {"hint_place", "把食材拖到盘子里", "اسحب المكونات إلى الأطباق", "Drag the ingredients onto the dishes",
     "把食材拖到盤子裡"},
    {"hint_stack", "把食材拖到面包上", "اسحب المكونات فوق الخبز", "Drag each ingredient onto the bread",
     "把食材拖到麵包上"},
    {"hint_cut", "推动滑块切开三明治", "حرّك المنزلق لتقطيع الساندويتش", "Slide to cut the sandwich",
     "推動滑塊切開三明治"},
    {"perfect", "完美！", "ممتاز!", "Perfect!", "完美！"},
    {"great", "太棒了！", "رائع!", "Great!", "太棒了！"},
    {"good", "不错", "جيد", "Good", "不錯"},
    {"oops", "哎呀", "أوه لا", "Oops", "哎呀"},
    // Settlement and rewards
    {"order_complete", "订单完成", "اكتمل الطلب", "Order complete", "訂單完成"},
    {"reward", "奖励", "المكافأة", "Reward", "獎勵"},
    {"collect", "领取", "استلام", "Collect", "領取"},
    {"double", "双倍领取", "ضاعفها", "Double", "雙倍領取"},
    {"triple", "三倍领取", "ثلاثة أضعاف", "Triple", "三倍領取"},
    {"no_thanks", "不用了", "لا، شكرًا", "No thanks", "不用了"},
    {"watch_ad", "看广告", "شاهد إعلانًا", "Watch ad", "看廣告"},
    {"free_coins", "免费金币", "عملات مجانية", "Free coins", "免費金幣"},
    {"ad_loading", "广告加载中", "جارٍ تحميل الإعلان", "Ad loading", "廣告載入中"},
    {"no_ad", "暂无广告", "لا يوجد إعلان الآن", "No ad right now", "暫無廣告"},
    {"advert", "广告", "إعلان", "Advert", "廣告"},
    {"day_complete", "今日营业结束", "انتهى يوم العمل", "Day complete", "今日營業結束"},
    {"welcome_back", "欢迎回来", "مرحبًا بعودتك", "Welcome back", "歡迎回來"},
    {"idle_income", "离线收益", "أرباح غيابك", "Idle income", "離線收益"},
    // Building
    {"build_title", "装修餐厅", "طوّر مطعمك", "Build your restaurant", "裝修餐廳"},
    {"level", "等级", "المستوى", "Level", "等級"},
    {"total_level", "总等级", "المستوى الكلي", "Total level", "總等級"},
    {"income", "收益", "الدخل", "Income", "收益"},
    {"price", "价格", "السعر", "Price", "價格"},
    {"upgrade", "升级", "ترقية", "Upgrade", "升級"},
    {"max_level", "已满级", "أعلى مستوى", "Max level", "已滿級"},
    {"not_enough_coins", "金币不足", "العملات غير كافية", "Not enough coins", "金幣不足"},
    // Names read out for the upgrade buttons and the skins
    {"build_it", "建造", "ابنِ", "Build", "建造"},
    {"item_table0", "珊瑚色餐桌", "طاولة مرجانية", "Coral table", "珊瑚色餐桌"},
    {"item_table1", "青绿色餐桌", "طاولة فيروزية", "Teal table", "青綠色餐桌"},
    {"item_table2", "黄色餐桌", "طاولة صفراء", "Yellow table", "黃色餐桌"},
    {"item_table3", "紫色餐桌", "طاولة بنفسجية", "Purple table", "紫色餐桌"},
    {"item_clock", "挂钟", "ساعة حائط", "Wall clock", "掛鐘"},
    {"item_machine", "咖啡机", "آلة القهوة", "Coffee machine", "咖啡機"},
    {"item_sign", "店铺招牌", "لافتة المتجر", "Shop sign", "店鋪招牌"},
    {"item_outsideTable0", "珊瑚色露天餐桌", "طاولة خارجية مرجانية", "Coral patio table", "珊瑚色露天餐桌"},
    {"item_outsideTable1", "青绿色露天餐桌", "طاولة خارجية فيروزية", "Teal patio table", "青綠色露天餐桌"},
    {"item_bar", "吧台", "منضدة البار", "Bar counter", "吧台"},
    {"item_tree1", "粉色花树", "شجرة بزهر وردي", "Pink blossom tree", "粉色花樹"},
    {"item_tree2", "左边的松树", "شجرة الصنوبر اليسرى", "Left pine", "左邊的松樹"},
    {"item_tree3", "橙子树", "شجرة برتقال", "Orange tree", "橙子樹"},
    {"item_tree4", "后面的松树", "شجرة الصنوبر الخلفية", "Back pine", "後面的松樹"},
    {"item_tree5", "白色花树", "شجرة بزهر أبيض", "White blossom tree", "白色花樹"},
    {"item_tree6", "右边的松树", "شجرة الصنوبر اليمنى", "Right pine", "右邊的松樹"},
    {"item_tree7", "苹果树", "شجرة تفاح", "Apple tree", "蘋果樹"},
    {"skin_0", "经典红", "أحمر كلاسيكي", "Classic red", "經典紅"},
    {"skin_1", "港湾蓝", "أزرق المرفأ", "Harbour blue", "港灣藍"},
    {"skin_2", "花园绿", "أخضر الحديقة", "Garden green", "花園綠"},
    {"skin_3", "紫罗兰", "بنفسجي", "Violet", "紫羅蘭"},
    {"skin_4", "落日橙", "برتقالي الغروب", "Sunset orange", "落日橙"},
    {"skin_5", "糖果粉", "وردي الحلوى", "Candy pink", "糖果粉"},
    {"skin_6", "薄荷绿", "أخضر النعناع", "Mint", "薄荷綠"},
    {"skin_7", "巧克力", "شوكولاتة", "Chocolate", "巧克力"},
    {"skin_8", "夜空金", "ذهبي الليل", "Night gold", "夜空金"},
    // Skin shop
    {"skins", "皮肤", "المظاهر", "Skins", "造型"},
    {"unlock", "解锁", "فتح", "Unlock", "解鎖"},
    {"random_unlock", "随机解锁", "فتح عشوائي", "Random unlock", "隨機解鎖"},
    {"locked", "未解锁", "مقفل", "Locked", "未解鎖"},
    {"locked_hint", "用随机解锁赢取它", "اربحه بالفتح العشوائي", "Win it with Random unlock", "用隨機解鎖贏取它"},
    {"select", "选择", "اختيار", "Select", "選擇"},
    {"selected", "已选择", "مُختار", "Selected", "已選擇"},
    // Settings
    {"music", "音乐", "الموسيقى", "Music", "音樂"},
    {"sound", "音效", "المؤثرات الصوتية", "Sound", "音效"},
    {"language", "语言", "اللغة", "Language", "語言"},
    {"on", "开", "تشغيل", "On", "開"},
    {"off", "关", "إيقاف", "Off", "關"},
    {"close", "关闭", "إغلاق", "Close", "關閉"},
    {"back", "返回", "رجوع", "Back", "返回"},
    // Text size and motion in the settings
    {"text_size", "文字大小", "حجم النص", "Text size", "文字大小"},
    {"size_100", "100%", "100٪", "100%", "100%"},
    {"size_125", "125%", "125٪", "125%", "125%"},
    {"size_150", "150%", "150٪", "150%", "150%"},
    {"reduce_motion", "减少动态效果", "تقليل الحركة", "Reduce motion", "減少動態效果"},
    // Names read out for pressable pictures (arrows, ingredients) that show no words
    {"previous_page", "上一页", "الصفحة السابقة", "Previous page", "上一頁"},
    {"next_page", "下一页", "الصفحة التالية", "Next page", "下一頁"},
    {"previous_language", "上一种语言", "اللغة السابقة", "Previous language", "上一種語言"},
    {"next_language", "下一种语言", "اللغة التالية", "Next language", "下一種語言"},
    {"food_apple", "苹果", "تفاح", "Apple", "蘋果"},
    {"food_avocado", "牛油果", "أفوكادو", "Avocado", "酪梨"},
    {"food_bacon", "培根", "لحم مقدد", "Bacon", "培根"},
    {"food_banana", "香蕉", "موز", "Banana", "香蕉"},
    {"food_beef", "牛肉", "لحم بقري", "Beef", "牛肉"},
    {"food_blueberry", "蓝莓", "توت أزرق", "Blueberries", "藍莓"},
    {"food_cabbage", "卷心菜", "ملفوف", "Cabbage", "高麗菜"},
    {"food_carrot", "胡萝卜", "جزر", "Carrot", "胡蘿蔔"},
    {"food_cheese", "奶酪", "جبن", "Cheese", "起司"},
    {"food_chicken", "鸡肉", "دجاج", "Chicken", "雞肉"},
    {"food_cucumber", "黄瓜", "خيار", "Cucumber", "小黃瓜"},
    {"food_egg", "鸡蛋", "بيض", "Egg", "雞蛋"},
    {"food_fish", "鱼肉", "سمك", "Fish", "魚肉"},
    {"food_green_pepper", "青椒", "فلفل أخضر", "Green pepper", "青椒"},
    {"food_onion", "洋葱", "بصل", "Onion", "洋蔥"},
    {"food_potato", "土豆", "بطاطس", "Potato", "馬鈴薯"},
    {"food_purple_cabbage", "紫甘蓝", "ملفوف أحمر", "Red cabbage", "紫高麗菜"},
    {"food_purple_potato", "紫薯", "بطاطا أرجوانية", "Purple potato", "紫薯"},
    {"food_sauce1", "番茄酱", "كاتشب", "Ketchup", "番茄醬"},
    {"food_sauce2", "芥末酱", "خردل", "Mustard", "黃芥末醬"},
    {"food_sauce3", "蛋黄酱", "مايونيز", "Mayonnaise", "美乃滋"},
    {"food_sauce5", "烧烤酱", "صلصة الشواء", "Barbecue sauce", "烤肉醬"},
    {"food_sauce6", "青酱", "صلصة البيستو", "Pesto", "青醬"},
    {"food_sausage", "香肠", "نقانق", "Sausage", "香腸"},
    {"food_shrimp", "虾", "روبيان", "Shrimp", "蝦"},
    {"food_strawberry", "草莓", "فراولة", "Strawberry", "草莓"},
    {"food_tomato", "番茄", "طماطم", "Tomato", "番茄"},
    // Advert overlay and banner
    {"ad_badge", "广告", "إعلان", "AD", "廣告"},
    {"ad_reward_earned", "已获得奖励", "حصلت على المكافأة", "Reward earned", "已獲得獎勵"},
    {"ad_download", "立即下载", "حمّل التطبيق", "Download the app", "立即下載"},
    {"ad_dislike_title", "为什么关闭这条广告？", "لماذا تريد إغلاق هذا الإعلان؟", "Why close this ad?",
     "為什麼關閉這則廣告？"},
    {"ad_not_interested", "不感兴趣", "غير مهتم", "Not interested", "不感興趣"},
    {"ad_seen_too_often", "看过太多次了", "رأيته مرات كثيرة", "Seen it too often", "看過太多次了"},
    {"cancel", "取消", "إلغاء", "Cancel", "取消"},
    // What a screen reader reads for the dishes and the bread, and the punctuation its
    // sentences are joined with.
    {"reader_dish", "盘子", "الطبق", "Dish", "盤子"},
    {"reader_bread", "面包", "الخبز", "Bread", "麵包"},
    {"reader_picked", "已拿起", "تم حمله", "picked up", "已拿起"},
    {"reader_colon", "：", ": ", ": ", "："},
    {"reader_comma", "、", "، ", ", ", "、"},
    // Progress panel: export, import, replays
    {"progress", "进度", "التقدّم", "Progress", "進度"},
    {"export_progress", "导出进度", "تصدير التقدّم", "Export progress", "匯出進度"},
    {"import_progress", "导入进度", "استيراد التقدّم", "Import progress", "匯入進度"},
    {"save_replay", "保存回放", "حفظ الإعادة", "Save a replay", "儲存回放"},
    {"file_name", "文件名", "اسم الملف", "File name", "檔案名稱"},
    {"folder", "位置", "المجلد", "Folder", "位置"},
    {"save_file", "保存", "حفظ", "Save", "儲存"},
    {"open_file", "打开", "فتح", "Open", "開啟"},
    {"type_name", "输入文件名", "اكتب اسمًا", "Type a name", "輸入檔名"},
    {"progress_files_here", "下载文件夹里的进度文件", "ملفات التقدّم في مجلد التنزيلات",
     "Progress files in your Downloads folder", "下載資料夾裡的進度檔案"},
    {"no_progress_files", "这里还没有进度文件", "لا توجد ملفات تقدّم هنا بعد", "No progress files here yet",
     "這裡還沒有進度檔案"},
    {"import_question", "用这个文件替换你的进度吗？你现在的进度会保留为备份。",
     "هل تستبدل تقدّمك بهذا الملف؟ سيُحفظ تقدّمك الحالي نسخةً احتياطية.",
     "Replace your progress with this file? Yours is kept as a backup.",
     "用這個檔案取代你的進度嗎？你現在的進度會保留為備份。"},
    {"replace", "替换", "استبدال", "Replace", "取代"},
    {"progress_exported", "进度已导出到：", "صُدِّر التقدّم إلى:", "Progress exported to:", "進度已匯出到："},
    {"progress_downloaded", "进度文件已下载。", "نُزِّل ملف التقدّم.", "The progress file is downloaded.",
     "進度檔案已下載。"},
    {"replay_downloaded", "回放已下载。", "نُزِّلت الإعادة.", "The replay is downloaded.", "回放已下載。"},
    {"progress_picking", "请选择一个进度文件…", "اختر ملف تقدّم…", "Choose a progress file…", "請選擇一個進度檔案…"},
    {"progress_replaced", "进度已替换，正在载入…", "استُبدل التقدّم، جارٍ تحميله…", "Progress replaced. Loading it…",
     "進度已取代，正在載入…"},
    {"progress_nothing_changed", "什么都没有改变。", "لم يتغيّر شيء.", "Nothing changed.", "什麼都沒有改變。"},
    {"progress_damaged", "这个文件已损坏。", "هذا الملف تالف.", "This file is damaged.", "這個檔案已損壞。"},
    {"progress_cut", "这个文件不完整：后面一部分丢失了。", "هذا الملف ناقص: ضاع جزء من آخره.",
     "This file is cut short: its end is missing.", "這個檔案不完整：後面一部分遺失了。"},
    {"progress_foreign", "这不是 Bistrova 的进度文件。", "هذا ليس ملف تقدّم من Bistrova.",
     "This is not a Bistrova progress file.", "這不是 Bistrova 的進度檔案。"},
    {"progress_future", "这个文件来自更新版本的游戏，请先更新游戏。",
     "هذا الملف من إصدار أحدث من اللعبة. حدّث اللعبة أولًا.",
     "This file is from a newer version of the game. Update the game first.",
     "這個檔案來自更新版本的遊戲，請先更新遊戲。"},
    {"progress_oversized", "这个文件太大，不可能是进度文件。", "هذا الملف أكبر من أن يكون ملف تقدّم.",
     "This file is too large to be a progress file.", "這個檔案太大，不可能是進度檔案。"},
    {"progress_bad_values", "这个文件里有游戏无法使用的数值。", "في هذا الملف قيم لا تستطيع اللعبة استخدامها.",
     "This file holds values the game cannot use.", "這個檔案裡有遊戲無法使用的數值。"},
    {"progress_unreadable", "无法打开这个文件。", "تعذّر فتح هذا الملف.", "This file cannot be opened.",
     "無法開啟這個檔案。"},
    {"progress_missing", "这里没有这个名字的文件。", "لا يوجد ملف بهذا الاسم هنا.",
     "There is no file by that name here.", "這裡沒有這個名字的檔案。"},
    {"progress_bad_name", "请用一个简单的文件名：不能有 / 或 \\，不能以点开头，不能有“..”。",
     "استخدم اسم ملف بسيطًا: بلا / أو \\، ولا يبدأ بنقطة، ولا يحوي \"..\".",
     "Use a plain file name: no / or \\, no dot at the start, no \"..\".",
     "請用一個簡單的檔名：不能有 / 或 \\，不能以點開頭，不能有「..」。"},
    {"progress_nothing", "还没有可以导出的进度。", "لا يوجد تقدّم لتصديره بعد.", "There is no progress to export yet.",
     "還沒有可以匯出的進度。"},
    {"progress_write_failed", "文件无法写入，你的进度没有改变。", "تعذّرت كتابة الملف، وتقدّمك كما هو.",
     "The file could not be written; your progress is as it was.", "檔案無法寫入，你的進度沒有改變。"},
    {"progress_unavailable", "这个版本不能导出或导入进度。", "لا يمكن تصدير التقدّم أو استيراده في هذا الإصدار.",
     "This version cannot export or import progress.", "這個版本不能匯出或匯入進度。"},
    // The browser page's own notices (shown by the page, over the game)
    {"web_other_tab", "游戏正在另一个标签页中进行。", "اللعبة تعمل الآن في علامة تبويب أخرى.",
     "The game is playing in another tab.", "遊戲正在另一個分頁中進行。"},
    {"web_play_here", "在这里玩", "العب هنا", "Play here", "在這裡玩"},
    {"web_storage_failed", "进度暂时无法保存，正在重试…", "تعذّر حفظ تقدّمك الآن، نعيد المحاولة…",
     "Your progress could not be saved just now. Trying again…", "進度暫時無法儲存，正在重試…"},
    {"web_new_version", "新版本已准备好", "إصدار جديد جاهز", "A new version is ready", "新版本已準備好"},
    {"web_reload", "重新载入", "أعد التحميل", "Reload", "重新載入"},
    {"web_no_webgl2", "此浏览器无法显示游戏：它不支持 WebGL2。请使用较新的浏览器，或在浏览器设置中开启硬件加速。",
     "لا يستطيع هذا المتصفح عرض اللعبة لأنه لا يدعم WebGL2. استخدم متصفحًا أحدث أو فعّل تسريع العتاد في إعدادات المتصفح.",
     "This browser cannot show the game: it has no WebGL2. Try a newer browser, or turn on hardware acceleration in "
     "its settings.",
     "此瀏覽器無法顯示遊戲：它不支援 WebGL2。請使用較新的瀏覽器，或在瀏覽器設定中開啟硬體加速。"},
    {"web_canvas_label", "Bistrova 三明治小店游戏", "Bistrova، لعبة متجر السندويتشات", "Bistrova, a sandwich shop game",
     "Bistrova 三明治小店遊戲"},
    {"web_full_screen", "全屏", "ملء الشاشة", "Full screen", "全螢幕"},
};

}  // namespace

// Returns a view, not a copy: the span points straight at kRows, which has static storage, so it
// and the string views inside stay valid until the program ends. The array is constexpr and needs
// no start-up code, so this can be called even while other globals are being initialised. Callers
// get the rows in the order they are written, with the key first, and the elements are const.
// Unlike RegisterStrings it filters nothing, so a row with an empty Traditional Chinese text would
// still appear here with that field empty.
std::span<const StringRow> StringTable() { return kRows; }

// Turns the table from rows into columns: one pass fills four local maps, then each is given to
// the localization object under its own name. No state is kept between calls, so every call
// rebuilds the maps from kRows. A further language needs a change at each step: a field in
// StringRow, a text in the rows, a map here, an assignment in the loop and an AddTable call. Put
// such a field last, because the rows are filled by position and a field in the middle would shift
// the texts after it into the wrong language.
void RegisterStrings(Localization& localization) {
  // The maps own their strings, while the rows only hold views of literals. Keys are sorted by
  // their bytes here, so the order and grouping of the rows have no effect on the result; the
  // grouping only helps whoever edits the table.
  std::map<std::string, std::string> chinese, arabic, english, traditional;
  // By reference, since a row is five string views and nothing in it is modified. For the row
  // "coins" one turn of the loop stores "金币", "العملات", "Coins" and "金幣", each under the key
  // "coins" in its own map.
  for (const StringRow& row : kRows) {
    // The conversion is spelled out because the maps are keyed by std::string, and a string_view
    // does not turn into one implicitly. It is made once and used for all the maps; being const,
    // it is copied into each map that inserts it, never moved, so it is still intact for the next
    // one.
    const std::string key(row.key);
    // Assigning through operator[] means a repeated key raises no error: the later row silently
    // replaces the texts of the earlier one. Keys therefore have to be unique across the whole
    // table, not just within their group. They are also case-sensitive, so "item_outsideTable0" is
    // found only in exactly that spelling.
    chinese[key] = std::string(row.chinese);
    // Stored without a check for emptiness, as are the Chinese and English texts. A row that
    // leaves one of these three blank would still register its key, with an empty string as the
    // text.
    arabic[key] = std::string(row.arabic);
    // Texts are copied byte for byte, with no trimming, so spaces at the end count. "reader_comma"
    // is a comma and a space in English but a lone "、" in Chinese, and joined sentences depend on
    // that difference. Long texts may be split over adjacent literals, as in "web_no_webgl2": the
    // compiler joins them into one, so the space between the words must be inside one of the
    // pieces.
    english[key] = std::string(row.english);
    // The one column that may be left out. A row written with only four values still compiles, and
    // its last field is then an empty string_view. Skipping it leaves the key absent from this map
    // instead of present with a blank text, and a lookup can tell those two apart. A row {"x",
    // "a", "b", "c"} would thus add "x" to the other three maps and nothing here.
    if (!row.traditional.empty()) traditional[key] = std::string(row.traditional);
  }
  // The maps are moved to spare copying every string again, so they must not be read after these
  // calls. That is why registration comes after the loop has finished: each table is handed over
  // whole, with the texts of all the rows in it.
  localization.AddTable("Chinese", std::move(chinese));
  // These names are plain text that the compiler cannot check. They have to match, letter for
  // letter, the language names the game sets, so renaming a language means changing both sides
  // together.
  localization.AddTable("Arabic", std::move(arabic));
  localization.AddTable("English", std::move(english));
  // Registered under the shared constant instead of a literal, so this side and any other user of
  // the constant cannot drift apart in spelling. It is a table of its own, not merged into
  // "Chinese", because both use the same keys: "settings" is "设置" in one and "設定" in the other,
  // and a single map could hold only one of them.
  localization.AddTable(Localization::kTraditionalChinese, std::move(traditional));
}

}  // namespace bistrova::content
