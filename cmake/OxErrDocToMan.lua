-- A pandoc filter that turns a page of docs/ into a manual page
-- (pandoc -t man), so that the page and the manual are one text:
--   * NAME comes first, from the metadata "name" and "summary";
--   * the page's title heading becomes DESCRIPTION, its sections (##) the
--     sections of the manual (in capitals), deeper headings subsections;
--   * a table becomes a list of tagged paragraphs, one per row: a manual page
--     at 80 columns has no room for wide tables, and tbl would wrap code
--     words mid-way. The first cell is the tag; each other cell follows as a
--     paragraph, named after its column when there are more than two;
--   * SEE ALSO comes last, from the metadata "see-also".

local stringify = pandoc.utils.stringify

local function inlines_of(markdown)
  return pandoc.read(markdown, "markdown").blocks[1].content
end

-- The inlines of a table cell (a list of blocks, usually one Plain).
local function cell_inlines(cell)
  local result = pandoc.List()
  for i, block in ipairs(cell) do
    if i > 1 then
      result:insert(pandoc.Space())
    end
    if block.content then
      result:extend(block.content)
    end
  end
  return result
end

function Table(table)
  local simple = pandoc.utils.to_simple_table(table)
  local items = pandoc.List()
  for _, row in ipairs(simple.rows) do
    local paragraphs = pandoc.List()
    for column = 2, #row do
      local text = cell_inlines(row[column])
      if #row > 2 then
        local label = pandoc.List({pandoc.Emph(cell_inlines(simple.headers[column])),
                                   pandoc.Str(":"), pandoc.Space()})
        label:extend(text)
        text = label
      end
      paragraphs:insert(pandoc.Para(text))
    end
    items:insert({cell_inlines(row[1]), {paragraphs}})
  end
  return pandoc.DefinitionList(items)
end

function Header(header)
  if header.level == 1 then
    return pandoc.Header(1, "DESCRIPTION")
  end
  if header.level == 2 then
    return pandoc.Header(1, pandoc.text.upper(stringify(header.content)))
  end
  return pandoc.Header(2, header.content)
end

function Pandoc(document)
  local meta = document.meta
  local blocks = pandoc.List({pandoc.Header(1, "NAME"),
                              pandoc.Para(inlines_of(stringify(meta.name) .. " - " ..
                                                     stringify(meta.summary)))})
  blocks:extend(document.blocks)
  if meta["see-also"] then
    blocks:insert(pandoc.Header(1, "SEE ALSO"))
    blocks:insert(pandoc.Para(inlines_of(stringify(meta["see-also"]))))
  end
  return pandoc.Pandoc(blocks, meta)
end
