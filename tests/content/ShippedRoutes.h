// The route catalogue the game ships, loaded once for every test of a program that reads it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/RouteCatalog.h"

inline const content::RouteCatalog& ShippedRoutes() {
    static const content::RouteCatalog catalog = [] {
        std::string error;
        auto c = content::RouteCatalog::Load(std::string(COACHWAY_ASSET_DIR) + "/routes.json", &error);
        EXPECT_TRUE(c) << error;
        return c.value_or(content::RouteCatalog{});
    }();
    return catalog;
}
