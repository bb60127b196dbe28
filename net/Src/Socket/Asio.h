#pragma once

// The one way into Boost.Asio. Asio 1.74 uses std::exchange without including <utility>, which
// g++ 12 in C++20 mode no longer pulls in on the way.
#include <utility>

#include <boost/asio.hpp>
