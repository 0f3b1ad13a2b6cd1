.pragma library

// The product table's columns, shared by the header and every row so that
// they line up: title, preferred width and alignment of the header title.
var columns = [
    { title: "名称", width: 160, align: "left" },
    { title: "图片", width: 96, align: "center" },
    { title: "分类", width: 120, align: "left" },
    { title: "编码", width: 120, align: "left" },
    { title: "条码", width: 150, align: "left" },
    { title: "单位", width: 90, align: "left" },
    { title: "单价", width: 90, align: "left" },
    { title: "操作", width: 100, align: "center" }
]

function width(index) {
    return columns[index].width
}
