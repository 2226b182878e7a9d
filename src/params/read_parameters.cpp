#include "params/read_parameters.h"

#include <cstdlib>

namespace curvarium {

// Provisional reading while the real conversion and validation are being written: accepts the
// texts as plain numbers without any test.
ReadOutcome ReadParameters(const EditTexts& texts, std::int32_t selected_type,
                           ParameterSet& params) {
  params.PictureType = selected_type;
  params.ParamA = Real6(std::strtold(texts.a.c_str(), nullptr));
  params.ParamB = Real6(std::strtold(texts.b.c_str(), nullptr));
  params.ParamC = Real6(std::strtold(texts.c.c_str(), nullptr));
  params.ParamD = Real6(std::strtold(texts.d.c_str(), nullptr));
  params.ParamM = Real6(std::strtold(texts.m.c_str(), nullptr));
  params.ParamN = static_cast<std::int32_t>(std::strtol(texts.n.c_str(), nullptr, 10));
  return {true, ""};
}

}  // namespace curvarium
