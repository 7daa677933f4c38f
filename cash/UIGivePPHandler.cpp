/*
 * Forwards spawning and stepping to the shared flight, ignoring the minus argument.
 */
#include "cash/UIGivePPHandler.h"

#include "platform/runtime/Clock.h"

int UIGivePPHandler::GiveDiamonds(Vector3 pos, int number, bool) { return m_flight.Give(pos, number); }

void UIGivePPHandler::Update() { (void)m_flight.Step(Clock::DeltaTime()); }
