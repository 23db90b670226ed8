#pragma once
// The compiled resources: the skins drawn from skins.tsv, the string table
// and the program's icon. Call once, before the first window loads an image
// or a text.
void InitResources();
