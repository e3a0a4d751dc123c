// Wires the home dashboard's data layer into the process: the area list's fetcher, the orchestrator maker
// the service modules call after the first frame, its part of the sign-out sweep and the team switch's reset of the user's
// dashboard arrangement.
#pragma once

void installDashboardDataLayer();
