#pragma once

#include <vector>

#include "json_writer.h"

// The fields that summarise how far ticks fell from when they were due, inside an open
// object: the signed mean, and the p50, p99 and largest of the distances, all in ms. None for
// an empty sample.
void WriteDeviationFields(JsonWriter& json, const std::vector<double>& deviation_ms);
