// Admin back end list grid: rows fetched from the list's form action, one
// page at a time, shown with their values as text; a menu to add, edit,
// delete and change flags of the checked rows.
function FSelect(value) {
    return $('<input type="checkbox" class="grid-check" />').val(value);
}

function YN(value) {
    return document.createTextNode(value == 1 ? '是' : '否');
}

function ShowImage(value) {
    var path = value == null ? '' : String(value);
    if (path === '' || /^\s*(javascript|vbscript|data):/i.test(path))
        return document.createTextNode('');
    return $('<img />').attr('src', /^(https?:)?\//i.test(path) ? path : '../../' + path);
}

function FStatus(value, row, column, grid) {
    var on = value == 1;
    return $('<span></span>').addClass(on ? 'flag-on' : 'flag-off').text(on ? '正常' : '锁定')
        .on('click', function () {
            _post(_Http['Status' + column], { id: row.id, value: on ? 1 : 0 }, function (json) {
                grid.Done(json);
            });
        });
}

var __tableGrids = [];

// The "hot" and "recommend" menus: type 1 hot, 2 recommend.
function setHotRecommend(type, value, ids, grid) {
    _post(__HR_URL__, { type: type, id: ids.join(','), value: value }, function (json) {
        grid.Done(json);
    });
}

function TableGrid(options) {
    this.controls = $(options.controls);
    this.items = [];
    this.pageSize = 15;
    this.pageLinks = 10;
    this.pageID = 1;
    this.menu = new TableGridMenu(this);
    __tableGrids.push(this);
}

TableGrid.prototype.AItem = function (title, field, width, format) {
    this.items.push({ title: title, field: field, width: width, format: format });
};

TableGrid.prototype.SetPage = function (size, links) {
    this.pageSize = size;
    this.pageLinks = links;
};

TableGrid.prototype.GetM = function () {
    return this.menu;
};

TableGrid.prototype.Url = function () {
    return this.controls.closest('form').attr('action');
};

TableGrid.prototype.BindData = function () {
    var grid = this;
    _post(this.Url(), { pageid: this.pageID }, function (json) {
        grid.Show(json);
    });
};

// After a change: reload, or say why it failed.
TableGrid.prototype.Done = function (json) {
    if (json && json.State == 1)
        this.BindData();
    else
        _alert(json && json.Msg ? json.Msg : '操作失败');
};

TableGrid.prototype.Checked = function () {
    var ids = [];
    this.controls.find('input.grid-check:checked').each(function () {
        ids.push($(this).val());
    });
    return ids;
};

TableGrid.prototype.Show = function (json) {
    var grid = this;
    var rows = json && json.Rows ? json.Rows : [];
    var table = $('<table></table>');
    var head = $('<tr></tr>');
    $.each(this.items, function (i, item) {
        var th = $('<th></th>');
        if (item.width)
            th.css('width', item.width);
        if (item.format === FSelect)
            th.append($('<input type="checkbox" />').on('change', function () {
                table.find('input.grid-check').prop('checked', this.checked);
            }));
        else
            th.text(item.title);
        head.append(th);
    });
    table.append(head);
    $.each(rows, function (r, row) {
        var tr = $('<tr></tr>');
        $.each(grid.items, function (i, item) {
            var value = row[item.field];
            var td = $('<td></td>');
            if (item.format)
                td.append(item.format(value, row, i, grid));
            else
                td.text(value == null ? '' : String(value));
            tr.append(td);
        });
        table.append(tr);
    });
    this.controls.empty().append(this.menu.Bar(), table);
    if (rows.length == 0)
        this.controls.append($('<div class="grid-empty"></div>').text('没有数据'));
    this.controls.append(this.Pager(json && json.Count ? json.Count : 0));
};

TableGrid.prototype.Pager = function (count) {
    var grid = this;
    var pages = Math.max(1, Math.ceil(count / this.pageSize));
    var pager = $('<div class="grid-pager"></div>');
    pager.append($('<span></span>').text('共' + count + '条 '));
    var first = Math.max(1, this.pageID - Math.floor(this.pageLinks / 2));
    var last = Math.min(pages, first + this.pageLinks - 1);
    for (var p = first; p <= last; p++) {
        if (p == this.pageID) {
            pager.append($('<span class="current"></span>').text(p));
            continue;
        }
        pager.append($('<a></a>').text(p).data('page', p).on('click', function () {
            grid.pageID = $(this).data('page');
            grid.BindData();
        }));
    }
    return pager;
};

function TableGridMenu(grid) {
    this.grid = grid;
    this.parts = [];
}

TableGridMenu.prototype.Bar = function () {
    var bar = $('<div class="grid-menu"></div>');
    $.each(this.parts, function (i, make) {
        bar.append(make());
    });
    return bar;
};

TableGridMenu.prototype.AA = function (url, title, width, height) {
    var grid = this.grid;
    this.parts.push(function () {
        return $('<button type="button" class="btn btn-primary">添加</button>').on('click', function () {
            dialog_.open(url, title, width, height, function () {
                grid.BindData();
            });
        });
    });
};

TableGridMenu.prototype.AE = function (url, title, width, height) {
    var grid = this.grid;
    this.parts.push(function () {
        return $('<button type="button" class="btn btn-default">编辑</button>').on('click', function () {
            var ids = grid.Checked();
            if (ids.length != 1) {
                _alert('请选择一条数据');
                return;
            }
            dialog_.open(url.replace('{id}', encodeURIComponent(ids[0])), title, width, height, function () {
                grid.BindData();
            });
        });
    });
};

TableGridMenu.prototype.D = function (url) {
    var grid = this.grid;
    this.parts.push(function () {
        return $('<button type="button" class="btn btn-danger">删除</button>').on('click', function () {
            var ids = grid.Checked();
            if (ids.length == 0) {
                _alert('请选择要删除的数据');
                return;
            }
            if (!window.confirm('确定要删除选中的' + ids.length + '条数据？'))
                return;
            _post(url, { id: ids.join(',') }, function (json) {
                grid.Done(json);
            });
        });
    });
};

TableGridMenu.prototype.AS = function (options) {
    var grid = this.grid;
    this.parts.push(function () {
        var select = $('<select></select>').append($('<option value=""></option>').text(options.name));
        $.each(options.select, function (i, choice) {
            select.append($('<option></option>').val(i).text(choice.name));
        });
        return select.on('change', function () {
            var choice = options.select[$(this).val()];
            $(this).val('');
            var ids = grid.Checked();
            if (!choice)
                return;
            if (ids.length == 0) {
                _alert('请选择数据');
                return;
            }
            options.fun(choice.type, choice.value, ids, grid);
        });
    });
};
