#ifndef PICTURES_H
#define PICTURES_H

class Canvas;

// One drawing function per question bitmap, each in a file of its own; main.cpp lists
// them with their file names and sizes.
void drawQuestion01(Canvas &canvas);

#endif // PICTURES_H
