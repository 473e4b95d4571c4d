// The point lists both protocol editors share: grid columns and the dialog of each kind of
// point, as configurations of PointList.
#pragma once
#include "platform/widgets/PointList.h"

std::vector<GridColumn> insulationColumns(const QString& pointTitle);
std::vector<GridColumn> shockColumns();
std::vector<GridColumn> rcdColumns();
std::vector<GridColumn> earthingColumns();
std::vector<GridColumn> inverterColumns();
std::vector<GridColumn> dcInsulationColumns();
std::vector<GridColumn> fireSwitchColumns();

// The dialog and its preparation for each kind of point.
void configureInsulation(PointListSetup& s);    // InsulationPointDialog
void configureShock(PointListSetup& s);         // LoopImpedancePointDialog (with its new/edit preparation)
void configureRcd(PointListSetup& s);           // RcdPointDialog
void configureEarthing(PointListSetup& s);      // EarthingPointDialog
