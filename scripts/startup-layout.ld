/* Added to lld's own layout of vyt (INSERT), so that the pages a start reads lie together:
   - the procedure linkage table, which every call into Qt goes through, and the loader's _init and _fini,
     just before the code instead of after it, where each kept a page window of code that a start does not
     run resident at the far end; the start-up functions follow them at the head of the code
     (scripts/startup-functions.txt);
   - constant data that a start does not read (.rodata.cold: the icons drawn at build time at sizes a
     start at a pixel ratio of 1 does not show) after the unwinding tables, away from what it reads. */
SECTIONS
{
  .init : { KEEP(*(.init)) }
  .fini : { KEEP(*(.fini)) }
  .plt : { *(.plt) *(.iplt) }
} INSERT BEFORE .text;
SECTIONS
{
  .rodata.cold : { *(.rodata.cold) }
} INSERT AFTER .eh_frame;
