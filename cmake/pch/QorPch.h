// Standard headers most files parse, compiled once per target (qor_precompile_headers) instead of
// once per file. Only headers from outside the project: an edit of ours never rebuilds them.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
