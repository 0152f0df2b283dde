// The display settings live with the other shared settings.
#pragma once

#include "ui/settings.hpp"
