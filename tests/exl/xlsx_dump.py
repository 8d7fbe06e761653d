"""Prints what an independent reader (openpyxl) finds in a .xlsx or .xlsm file, one fact a line."""
import sys
import zipfile

import openpyxl


def main(path):
    types = zipfile.ZipFile(path).read("[Content_Types].xml").decode()
    if "application/vnd.ms-excel.sheet.macroEnabled.main+xml" in types:
        print("content macro-enabled")
    elif "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml" in types:
        print("content workbook")
    book = openpyxl.load_workbook(path)
    print("active", book.worksheets.index(book.active))
    for sheet in book.worksheets:
        print("sheet", sheet.title)
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    value = cell.value
                    if isinstance(value, float) and value.is_integer():
                        value = int(value)
                    print("cell", cell.coordinate, cell.data_type, value)
                if cell.has_style:
                    font = cell.font
                    print("style", cell.coordinate, "font=%s size=%g bold=%d italic=%d wrap=%d format=%s" % (
                        font.name, font.sz, bool(font.b), bool(font.i),
                        bool(cell.alignment.wrap_text), cell.number_format))
        for area in sheet.merged_cells.ranges:
            print("merge", area.coord)
        for letter, info in sorted(sheet.column_dimensions.items()):
            if info.customWidth:
                print("width", letter, "%g" % info.width)
        for row, info in sorted(sheet.row_dimensions.items()):
            if info.customHeight:
                print("height", row, "%g" % info.height)


main(sys.argv[1])
