#pragma once
// One recipe per sound: each returns its samples at synth::kRate, mono, peak-scaled.
#include <vector>

namespace bistrova::synth {

std::vector<float> CoinAd();
std::vector<float> CoinGet();
std::vector<float> RandomBlip();
std::vector<float> ShopGet();
std::vector<float> Win();
std::vector<float> Point();
std::vector<float> BuildAd();
std::vector<float> Build();
std::vector<float> Correct();
std::vector<float> ButtonPop();
std::vector<float> Fold();
std::vector<float> Cut();
std::vector<float> Warn();
std::vector<float> Destroy();
std::vector<float> Music();

}  // namespace bistrova::synth
