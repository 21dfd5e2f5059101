// Placeholder until the view is built.
#include "view/View.h"

ViewTransformState ViewTransform;
ViewDragStartState ViewDragStart;

void ResetViewState() {
    ViewTransform = ViewTransformState{};
    ViewDragStart = ViewDragStartState{};
}
double WorldToScreenX(double x) { return x; }
double WorldToScreenY(double y) { return y; }
double ScreenToWorldX(double x) { return x; }
double ScreenToWorldY(double y) { return y; }
void StartViewDrag(double, double) {}
void DragViewTo(double, double) {}
void ZoomAt(double, double, int) {}
void Win_1_ReSize() {}
