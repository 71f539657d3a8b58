/*
 * Holds the one table of routes, all null until setRoutes copies one in; each call reads the table
 * afresh and does nothing where its pointer is null.
 */
#include "kit/routes.h"

#include "engine/director.h"

namespace kit {
namespace {

Routes& current() {
    static Routes routes;
    return routes;
}

void open(engine::Scene* (*factory)()) {
    if (factory) engine::Director::instance().replaceRunningScene(factory());
}

}  // namespace

void setRoutes(const Routes& routes) { current() = routes; }

const Routes& routes() { return current(); }

void openMenu() { open(current().menu); }

void openSelection() { open(current().selection); }

void showAdvert() {
    if (current().showAdvert) current().showAdvert();
}

}  // namespace kit
