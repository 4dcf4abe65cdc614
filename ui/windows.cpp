#include "windows.h"

TForm1 *Form1 = nullptr;
TAboutBox *AboutBox = nullptr;
TForm3 *Form3 = nullptr;
