/*
 * Forwards every call to the preference store of whichever engine is current at that moment. No
 * state is kept here, so defaults, type checks and writing to disk follow the rules of Prefs,
 * where a change is written before the setter returns.
 */
#include "platform/player_prefs.h"

#include "platform/engine.h"
#include "platform/prefs.h"

namespace bistrova {

bool PlayerPrefs::HasKey(const std::string& key) { return Engine::Current().prefs().HasKey(key); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return Engine::Current().prefs().GetInt(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Engine::Current().prefs().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Engine::Current().prefs().SetInt(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Engine::Current().prefs().SetString(key, value);
}
void PlayerPrefs::DeleteKey(const std::string& key) { Engine::Current().prefs().DeleteKey(key); }

}  // namespace bistrova
