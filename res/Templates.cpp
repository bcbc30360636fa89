// Dialog templates of the program, in dialog units.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/DialogTemplate.h"
#include "res/resource.h"

namespace {

using C = DlgClass;

std::map<int, DialogTemplate> MakeTemplates() {
    std::map<int, DialogTemplate> t;

    t[IDD_ABOUTBOX] = {IDD_ABOUTBOX,
                       "关于 Velqora V5.0",
                       211,
                       71,
                       {
                           {IDC_STATIC, C::Icon, "", 14, 26, 21, 20},
                           {IDC_STATIC, C::Label, "欢迎使用!", 51, 12, 119, 8},
                           {IDC_STATIC, C::Label, "维科拉软件工作室 出品", 51, 26, 100, 8},
                           {IDC_STATIC, C::Label, "在线服务：velqora.example", 51, 40, 100, 8},
                           {IDC_STATIC, C::Label, "技术支持：help@velqora.example", 51, 54, 100, 8},
                           {IDOK, C::DefPushButton, "确定", 152, 28, 50, 14, kTabStop},
                           {IDC_STATIC, C::BlackFrame, "", 0, 0, 211, 71},
                       }};

    t[IDD_GLOSSARY] = {
        IDD_GLOSSARY,
        "名词介绍",
        211,
        71,
        {
            {IDC_STATIC, C::Icon, "", 13, 25, 21, 20},
            {IDC_STATIC, C::Label, "频道: 一级分类叫频道", 50, 11, 100, 8},
            {IDC_STATIC, C::Label, "栏目: 二级分类叫栏目", 50, 28, 100, 8},
            {IDC_STATIC, C::Label, "一个频道下可以有多个栏目,一个栏目下可以有多个网站.", 50, 45,
             100, 17, kWordWrap},
            {IDCANCEL, C::DefPushButton, "明白了", 153, 27, 50, 14, kTabStop},
            {IDC_STATIC, C::BlackFrame, "", 0, 0, 211, 71},
        }};

    t[IDD_LINVEX_FORM] = {IDD_LINVEX_FORM,
                          nullptr,
                          267,
                          200,
                          {
                              {IDC_TAB, C::Custom, "", 0, 0, 137, 199},
                              {IDC_SITE_LIST, C::Custom, "", 140, 0, 125, 179, kBorder | kTabStop},
                              {IDC_LINK_LINE, C::Custom, "https://www.velqora.example.org/", 140,
                               180, 125, 18, kCenter | kCenterV},
                              {IDC_PLACEHOLDER, C::BlackFrame, "", 138, 1, 1, 199, kHidden},
                          }};

    t[IDD_RESTORE] = {IDD_RESTORE,
                      "数据库备份",
                      253,
                      73,
                      {
                          {IDC_RESTORE_LABEL, C::Label, "请输入数据库目录名:", 10, 15, 82, 9},
                          {IDC_RESTORE_PATH, C::Edit, "", 10, 28, 207, 14, kBorder | kTabStop},
                          {IDC_RESTORE_BROWSE, C::PushButton, "...", 222, 28, 21, 13, kTabStop},
                          {IDOK, C::DefPushButton, "确定", 50, 56, 55, 15, kTabStop},
                          {IDCANCEL, C::PushButton, "取消", 159, 55, 55, 15, kTabStop},
                          {IDC_STATIC, C::GroupBox, "", 0, 0, 254, 51},
                      }};

    t[IDD_CATEGORY_TREE] = {
        IDD_CATEGORY_TREE,
        nullptr,
        55,
        83,
        {
            {IDC_CATEGORY_TREE, C::Custom, "", 1, 1, 54, 81, kBorder | kTabStop},
        }};

    t[IDD_SITE_SEARCH] = {IDD_SITE_SEARCH,
                          nullptr,
                          100,
                          260,
                          {
                              {IDC_SEARCH_GROUP, C::GroupBox, "网址搜索", 1, 3, 98, 83},
                              {IDC_STATIC, C::Label, "搜索内容:", 9, 15, 38, 10},
                              {IDC_SEARCH_TEXT, C::Edit, "", 8, 29, 86, 13, kBorder | kTabStop},
                              {IDC_SEARCH_BY_NAME, C::Radio, "网站实名", 8, 53, 84, 10},
                              {IDC_SEARCH_BY_ADDRESS, C::Radio, "网址", 8, 68, 84, 10},
                              {IDC_MATCH_EXACT, C::Radio, "精确", 8, 92, 32, 10},
                              {IDC_MATCH_CONTAINS, C::Radio, "模糊", 7, 106, 32, 10},
                              {IDC_SEARCH, C::DefPushButton, "搜索", 44, 96, 50, 14, kTabStop},
                          }};

    t[IDD_CATEGORY_NAME] = {
        IDD_CATEGORY_NAME,
        "添加频道",
        172,
        53,
        {
            {IDC_CATEGORY_NAME, C::Edit, "", 31, 10, 129, 14, kBorder | kTabStop},
            {IDOK, C::DefPushButton, "确定", 31, 32, 50, 14, kTabStop},
            {IDCANCEL, C::PushButton, "取消", 110, 32, 50, 14, kTabStop},
            {IDC_STATIC, C::Label, "名称:", 7, 12, 23, 13},
            {IDC_STATIC, C::BlackFrame, "", 0, 0, 172, 53},
        }};

    t[IDD_SITE] = {IDD_SITE,
                   "添加网站",
                   201,
                   73,
                   {
                       {IDC_STATIC, C::Label, "网站实名:", 7, 13, 38, 10},
                       {IDC_SITE_NAME, C::Edit, "", 47, 9, 146, 14, kBorder | kTabStop},
                       {IDC_STATIC, C::Label, "网    址:", 7, 32, 38, 10},
                       {IDC_SITE_ADDRESS, C::Edit, "", 47, 30, 146, 14, kBorder | kTabStop},
                       {IDOK, C::DefPushButton, "确定", 47, 52, 50, 14, kTabStop},
                       {IDCANCEL, C::PushButton, "取消", 142, 52, 50, 14, kTabStop},
                       {IDC_STATIC, C::BlackFrame, "", 0, 0, 201, 73},
                   }};
    // The link check's results: a row per site, the progress while it runs.
    t[IDD_LINK_CHECK] = {
        IDD_LINK_CHECK,
        "检查链接",
        420,
        250,
        {
            {IDC_LINK_CHECK_TEXT, C::Label, "", 7, 7, 406, 10},
            {IDC_LINK_CHECK_PROGRESS, C::Custom, "", 7, 19, 406, 10},
            {IDC_LINK_CHECK_RESULTS, C::Custom, "", 7, 33, 406, 188, kTabStop},
            {IDC_LINK_CHECK_STOP, C::PushButton, "取消检查", 7, 229, 60, 14, kTabStop},
            {IDC_LINK_CHECK_UPDATE, C::PushButton, "更新转移的网址(&U)", 173, 229, 90, 14,
             kTabStop},
            {IDC_LINK_CHECK_DELETE, C::PushButton, "删除勾选的网站(&D)", 268, 229, 90, 14,
             kTabStop},
            {IDCANCEL, C::DefPushButton, "关闭", 363, 229, 50, 14, kTabStop},
        }};

    // The groups of sites that share an address, each site with where it is filed.
    t[IDD_DUPLICATES] = {
        IDD_DUPLICATES,
        "查找重复网站",
        420,
        250,
        {
            {IDC_DUPLICATES_TEXT, C::Label, "", 7, 5, 406, 20, kWordWrap},
            {IDC_DUPLICATES_GROUPS, C::Custom, "", 7, 27, 406, 194, kTabStop},
            {IDC_DUPLICATES_MERGE, C::PushButton, "合并(&M)", 308, 229, 50, 14, kTabStop},
            {IDCANCEL, C::DefPushButton, "关闭", 363, 229, 50, 14, kTabStop},
        }};

    t[IDD_BROWSER_IMPORT] = {
        IDD_BROWSER_IMPORT,
        "从浏览器导入",
        320,
        170,
        {
            {IDC_STATIC, C::Label, "请选择要导入的浏览器配置文件（可以选择多个）：", 7, 7, 306, 9},
            {IDC_BROWSER_PROFILES, C::Custom, "", 7, 19, 306, 124, kBorder | kTabStop},
            {IDC_BROWSER_CHOOSE_FOLDER, C::PushButton, "选择文件夹(&F)...", 7, 150, 80, 14,
             kTabStop},
            {IDOK, C::DefPushButton, "导入", 204, 150, 50, 14, kTabStop},
            {IDCANCEL, C::PushButton, "取消", 263, 150, 50, 14, kTabStop},
        }};
    return t;
}

}  // namespace

const DialogTemplate& FindDialogTemplate(int id) {
    static const std::map<int, DialogTemplate> templates = MakeTemplates();
    const auto it = templates.find(id);
    if (it == templates.end()) {
        std::fprintf(stderr, "no dialog template %d\n", id);
        std::abort();
    }
    return it->second;
}
