#pragma once

class Canvas;

// One drawing function per question bitmap, each in a file of its own; main.cpp lists
// them with their file names and sizes.
void drawQuestion01(Canvas &canvas);
void drawQuestion02(Canvas &canvas);
void drawQuestion03(Canvas &canvas);
void drawQuestion04(Canvas &canvas);
void drawQuestion05(Canvas &canvas);
void drawQuestion06(Canvas &canvas);
void drawQuestion07(Canvas &canvas);
void drawQuestion08(Canvas &canvas);
void drawQuestion09(Canvas &canvas);
void drawQuestion10(Canvas &canvas);
