#!/usr/bin/env python3
"""Prints an xlsx workbook as JSON, read with openpyxl: the sheet names and,
for the first sheet, every cell as [value, data type, number format] and the
widths of the columns that have one."""
import json
import sys

import openpyxl

# Read through a file object: openpyxl refuses a name without ".xlsx".
with open(sys.argv[1], "rb") as f:
    book = openpyxl.load_workbook(f)
first = book.worksheets[0]
rows = [[[None if c.value is None else str(c.value), c.data_type, c.number_format]
         for c in row] for row in first.iter_rows()]
widths = {letter: d.width for letter, d in first.column_dimensions.items() if d.customWidth}
json.dump({"sheets": book.sheetnames, "rows": rows, "widths": widths}, sys.stdout,
          ensure_ascii=False)
