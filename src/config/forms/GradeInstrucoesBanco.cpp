/*
 * Keeps a two-column grid, the row list m_linhas and a hidden text field in step. A change of the
 * field's text reloads the rows; a typed code or a look-up choice updates m_linhas and is written
 * back to the field. m_sincronizando is on while the class itself writes to the grid or the field,
 * so that neither signal handler answers its own change. Grid rows and m_linhas share the same
 * index, so after a change of the list's length mostrar() runs before a row is selected.
 */
#include "config/forms/GradeInstrucoesBanco.h"

#include "shared/consultas/Consultas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace pellurix {

GradeInstrucoesBanco::GradeInstrucoesBanco(QString banco, QLineEdit* lista, QWidget* pai)
    : QTableWidget(0, 2, pai)
    , m_banco(std::move(banco))
    , m_lista(lista)
{
    setHorizontalHeaderLabels({ QStringLiteral("Cód."), QStringLiteral("Descriçao") });
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 60);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMinimumHeight(200);
    connect(m_lista, &QLineEdit::textChanged, this, [this] {
        if (!m_sincronizando)
            recarregar();
    });
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Rows past the list and the description column are ignored. Text that is not a number
        // becomes code 0, so the row counts as empty and leaves the field's text.
        if (m_sincronizando || item->column() != 0 || item->row() >= m_linhas.size())
            return;
        m_linhas[item->row()].codigo = item->text().trimmed().toInt();
        sincronizar();
    });
    recarregar();
}

void GradeInstrucoesBanco::recarregar()
{
    m_linhas = Carrega_Instrucoes_Banco(m_lista->text());
    mostrar();
}

void GradeInstrucoesBanco::mostrar()
{
    m_sincronizando = true;
    setRowCount(int(m_linhas.size()));
    // Bradesco and Safra show their codes with two digits.
    const int digitos = m_banco == QLatin1String("001") ? 1 : 2;
    for (int i = 0; i < m_linhas.size(); ++i) {
        const InstrucaoBanco& l = m_linhas[i];
        // Code 5 is shown as "05", or as "5" for bank 001; code 0 gives an empty cell.
        setItem(i, 0, new QTableWidgetItem(l.codigo > 0 ? QStringLiteral("%1").arg(l.codigo, digitos, 10, QLatin1Char('0')) : QString()));
        auto* descricao = new QTableWidgetItem(l.descricao);
        descricao->setFlags(descricao->flags() & ~Qt::ItemIsEditable);
        setItem(i, 1, descricao);
    }
    m_sincronizando = false;
}

void GradeInstrucoesBanco::sincronizar()
{
    // Empty rows stay in m_linhas while the user fills them, but are left out of the field's text.
    QList<InstrucaoBanco> preenchidas;
    for (const InstrucaoBanco& l : m_linhas) {
        if (l.codigo > 0)
            preenchidas << l;
    }
    m_sincronizando = true;
    m_lista->setText(Lista_Instrucoes_Banco(preenchidas));
    m_sincronizando = false;
}

bool GradeInstrucoesBanco::novaLinha()
{
    // An empty row left untouched is not kept.
    m_linhas.erase(std::remove_if(m_linhas.begin(), m_linhas.end(), [](const InstrucaoBanco& l) { return l.codigo <= 0; }),
        m_linhas.end());
    if (m_linhas.size() >= Maximo_Instrucoes_Banco(m_banco)) {
        mostrar();
        ExibeMsg(QStringLiteral("Número Máximo de Instruções por boleta atingido!"),
            m_banco == QLatin1String("237") ? QStringLiteral("INTRUÇÕES BOLETA") : QStringLiteral("INSTRUÇÕES BOLETA"),
            MsgErro);
        // Dropping empty rows may have shortened the grid, so the old position is held to the last
        // row.
        irParaLinha(qMin(currentRow(), rowCount() - 1));
        return false;
    }
    m_linhas << InstrucaoBanco {};
    mostrar();
    irParaLinha(int(m_linhas.size()) - 1);
    return true;
}

void GradeInstrucoesBanco::irParaLinha(int linha)
{
    if (linha >= 0 && linha < rowCount())
        setCurrentCell(linha, 0);
}

bool GradeInstrucoesBanco::escolherNaConsulta(int linha)
{
    const QString codigo = QStringLiteral("TabInstrBoletaConsCODIGO");
    const QString descricao = QStringLiteral("TabInstrBoletaConsDESCRICAO");
    const RespostaConsulta r
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Instrucoes_Boleta"), {}, { codigo, descricao } });
    if (r.resultado != ResultadoOK)
        return false;
    // No range check here: confirmarLinha() tests the index first and incluir() passes the row
    // just added.
    m_linhas[linha] = InstrucaoBanco { r.campos.value(codigo).toInt(), r.campos.value(descricao).toString() };
    mostrar();
    sincronizar();
    return true;
}

void GradeInstrucoesBanco::confirmarLinha(int linha)
{
    if (linha < 0 || linha >= m_linhas.size())
        return;
    InstrucaoBanco& l = m_linhas[linha];
    // A registered code only needs its description; an empty or unknown one opens the look-up, and
    // a cancelled look-up keeps the cursor on the same row.
    if (l.codigo > 0 && Instrucao_Cadastrada(l.codigo)) {
        l.descricao = Descricao_Instrucao_Banco(l.codigo);
        mostrar();
        sincronizar();
    } else if (!escolherNaConsulta(linha)) {
        irParaLinha(linha);
        return;
    }
    if (linha + 1 < m_linhas.size())
        irParaLinha(linha + 1);
    else
        novaLinha();
}

void GradeInstrucoesBanco::incluir()
{
    setFocus();
    if (!novaLinha())
        return;
    const int linha = int(m_linhas.size()) - 1;
    if (escolherNaConsulta(linha))
        novaLinha();
    irParaLinha(currentRow());
}

void GradeInstrucoesBanco::excluir()
{
    const int linha = currentRow();
    if (linha < 0 || linha >= m_linhas.size())
        return;
    m_linhas.removeAt(linha);
    mostrar();
    sincronizar();
    setFocus();
    // Removing the last of three rows gives min(2, 1) = 1; with no row left it gives -1, which
    // irParaLinha() ignores.
    irParaLinha(qMin(linha, int(m_linhas.size()) - 1));
}

void GradeInstrucoesBanco::keyPressEvent(QKeyEvent* evento)
{
    const int linha = currentRow();
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (currentColumn() == 0)
            confirmarLinha(linha);
        else if (linha + 1 < rowCount())
            irParaLinha(linha + 1);
        else
            novaLinha();
        return;
    case Qt::Key_Down:
        // An empty grid also passes this test (-1 == 0 - 1), so Down opens its first row.
        if (linha == rowCount() - 1) {
            novaLinha();
            return;
        }
        break;
    default:
        break;
    }
    QTableWidget::keyPressEvent(evento);
}

} // namespace pellurix
