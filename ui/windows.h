// The program's three windows, created once at start-up in this order.
#pragma once

class TForm1;
class TAboutBox;
class TForm3;

extern TForm1 *Form1;
extern TAboutBox *AboutBox;
extern TForm3 *Form3;
