#pragma once
// One recipe per sound: each returns its samples at synth::kRate, mono, peak-scaled.
#include <cstddef>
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
std::vector<float> Denied();
std::vector<float> Music();
// The music a part at a time: samples [first, first + count) of Music(), the very same
// values (the first call goes over the whole piece once, a part at a time, for its level).
std::size_t MusicLength();
std::vector<float> MusicPart(std::size_t first, std::size_t count);

}  // namespace bistrova::synth
