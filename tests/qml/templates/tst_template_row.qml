import QtQuick
import QtTest
import Reelwarden

TestCase {
    id: test
    name: "TemplateRow"

    Item {
        id: host
        property templateRow row
        property templateRow seen: row
    }

    function test_with_functions_change_one_field_of_a_copy_data() {
        return [{ tag: "counter_text", field: "counter_text", value: "0042" },
                { tag: "folder", field: "folder", value: "{year4}/Café" },
                { tag: "name", field: "name", value: "IMG_{counter}" },
                { tag: "skip_files", field: "skip_files", value: "*.THM" },
                { tag: "skip_folders", field: "skip_folders", value: "MISC" },
                { tag: "folder_choice", field: "folder_choice", value: 1 },
                { tag: "structure_choice", field: "structure_choice", value: 1 },
                { tag: "rename", field: "rename", value: true },
                { tag: "restart", field: "restart", value: false }]
    }
    function test_with_functions_change_one_field_of_a_copy(data) {
        const fields = ["counter_text", "folder", "name", "skip_files", "skip_folders", "folder_choice",
                        "structure_choice", "rename", "restart"]
        // A row read from a property reads through to it; a with_ copy stands on its own.
        const before = host.row.with_name(host.row.name)
        const changed = host.row["with_" + data.field](data.value)
        compare(changed[data.field], data.value)
        compare(host.row[data.field], before[data.field], "the bound row is not written")
        for (const other of fields)
            if (other !== data.field) compare(changed[other], before[other], other)
        host.row = changed
        compare(host.seen[data.field], data.value, "a stored copy reaches what binds the row")
        host.row = before
    }

    function test_fields_cannot_be_assigned() {
        const row = host.row
        try { row.name = "x" } catch (error) {}
        compare(host.row.name, "", "assigning a field leaves the bound row alone")
    }
}
