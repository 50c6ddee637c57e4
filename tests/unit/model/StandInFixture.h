#pragma once

#include "StandInToolkit.h"

#include "support/ModelFixture.h"

namespace autorun::test {

// The model's objects on the stand-in toolkit: the cases of the model's own rules, which
// both builds run.
using StandInFixture = ModelFixture<StandInToolkit>;

}
