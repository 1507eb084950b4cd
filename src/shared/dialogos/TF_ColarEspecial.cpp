/*
 * Shows the shared clipboard rows of one company group and puts the chosen text on the local
 * clipboard. AreaTransferencia runs the SQL, and the form keeps the loaded rows in m_linhas, in
 * grid order. The paste actions only record the choice and call accept(); done() then writes or
 * empties the clipboard, whichever way the window closes. The clearing actions delete rows from
 * the table, reload and leave the window open.
 */
#include "shared/dialogos/TF_ColarEspecial.h"

#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Values are bound by position, so their order and number must match the ? marks in the SQL. A
// failed execution throws ErroBanco with the driver's text, so callers need not check the returned
// query.
QSqlQuery executarEm(const QSqlDatabase& banco, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(banco);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw ErroBanco(q.lastError().text());
    return q;
}
} // namespace

QList<LinhaAreaTransferencia> AreaTransferencia::carregar(const QString& grupo) const
{
    QList<LinhaAreaTransferencia> linhas;
    QSqlQuery q = executarEm(m_banco,
        QStringLiteral("select * from AREA_TRANSF ") + QStringLiteral("where GRUPO_EMPRESARIAL = ? ")
            + QStringLiteral("order by sequencia desc "),
        { grupo });
    while (q.next())
        linhas.append({ q.value(QStringLiteral("TEXTO")).toString(),
            q.value(QStringLiteral("NOME_USUARIO_WINDOWS")).toString(), q.value(QStringLiteral("SEQUENCIA")).toInt() });
    return linhas;
}

void AreaTransferencia::excluir(const QString& grupo, int sequencia) const
{
    // Both columns are in the condition so that a deletion stays within the given group.
    executarEm(m_banco, QStringLiteral("delete from AREA_TRANSF where GRUPO_EMPRESARIAL = ? and SEQUENCIA = ?"),
        { grupo, sequencia });
}

void AreaTransferencia::excluirTodas(const QString& grupo) const
{
    executarEm(m_banco, QStringLiteral("delete from AREA_TRANSF where GRUPO_EMPRESARIAL = ?"), { grupo });
}

TF_ColarEspecial::TF_ColarEspecial(QSqlDatabase banco, const QString& grupo, QWidget* pai)
    : FormularioBase(QStringLiteral("F_ColarEspecial"), QStringLiteral("CADASTRO"), pai)
    , m_area(std::move(banco))
    , m_grupo(grupo)
{
    setWindowTitle(QStringLiteral("Colar Especial"));
    setWindowFlag(Qt::Tool, true);
    resize(688, 204);
    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        { QStringLiteral("TEXTO"), QStringLiteral("NOME_USUARIO_WINDOWS"), QStringLiteral("SEQUENCIA") });
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { colar(); });

    BtnColar = new QPushButton(QStringLiteral("Colar"), this);
    BtnColarLimpar = new QPushButton(QStringLiteral("Colar/Limpar"), this);
    BtnLimpar = new QPushButton(QStringLiteral("Limpar"), this);
    BtnLimparTudo = new QPushButton(QStringLiteral("Limpar Tudo"), this);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    // In a QDialog, Return would otherwise click an auto-default button; here it has to reach the
    // grid's paste handling.
    for (QPushButton* b : { BtnColar, BtnColarLimpar, BtnLimpar, BtnLimparTudo, BtnFechar })
        b->setAutoDefault(false);
    connect(BtnColar, &QPushButton::clicked, this, &TF_ColarEspecial::colar);
    connect(BtnColarLimpar, &QPushButton::clicked, this, &TF_ColarEspecial::colarLimpar);
    connect(BtnLimpar, &QPushButton::clicked, this, &TF_ColarEspecial::limpar);
    connect(BtnLimparTudo, &QPushButton::clicked, this, &TF_ColarEspecial::limparTudo);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : { BtnColar, BtnColarLimpar, BtnLimpar, BtnLimparTudo, BtnFechar })
        botoes->addWidget(b);
    layout->addLayout(botoes);
    // Loading here lets pedido() list the rows before the window is shown. A database error
    // therefore leaves the constructor as an exception.
    carregar();
}

void TF_ColarEspecial::carregar()
{
    // Grid row i must always show m_linhas[i], because pasting and deleting use the current row as
    // an index into the list. Turning on sorting in the grid would make them act on the wrong
    // entry.
    m_linhas = m_area.carregar(m_grupo);
    DBGrid1->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        DBGrid1->setItem(i, 0, new QTableWidgetItem(m_linhas[i].texto));
        DBGrid1->setItem(i, 1, new QTableWidgetItem(m_linhas[i].usuarioWindows));
        DBGrid1->setItem(i, 2, new QTableWidgetItem(QString::number(m_linhas[i].sequencia)));
    }
    // The first row is the one with the highest SEQUENCIA, so Return right after opening pastes
    // the newest text. After a reload the selection returns here as well.
    if (!m_linhas.isEmpty())
        DBGrid1->setCurrentCell(0, 0);
}

int TF_ColarEspecial::sequenciaAtual() const
{
    const int linha = DBGrid1->currentRow();
    // Answers -1 when no row is current, for example with an empty table; limpar then deletes
    // nothing.
    return linha >= 0 && linha < m_linhas.size() ? m_linhas[linha].sequencia : -1;
}

void TF_ColarEspecial::colar()
{
    const int linha = DBGrid1->currentRow();
    // Without a current row the dialog is still accepted, but m_escolhido stays false and done()
    // empties the clipboard. The choice must be stored before accept(), which leads straight into
    // done().
    m_escolhido = linha >= 0 && linha < m_linhas.size();
    m_textoEscolhido = m_escolhido ? m_linhas[linha].texto : QString();
    accept();
}

void TF_ColarEspecial::colarLimpar()
{
    const int linha = DBGrid1->currentRow();
    if (linha >= 0 && linha < m_linhas.size()) {
        m_escolhido = true;
        m_textoEscolhido = m_linhas[linha].texto;
        // The deletion affects the shared table, so the row disappears for the other installations
        // of the group too. The text was already copied and can still be pasted here.
        m_area.excluir(m_grupo, m_linhas[linha].sequencia);
    }
    accept();
}

void TF_ColarEspecial::limpar()
{
    const int sequencia = sequenciaAtual();
    if (sequencia >= 0) {
        m_area.excluir(m_grupo, sequencia);
        carregar();
    }
}

void TF_ColarEspecial::limparTudo()
{
    // Removes every row of the group, including those added by others since the grid was loaded,
    // and does so without asking.
    m_area.excluirTodas(m_grupo);
    carregar();
}

PedidoEntrada TF_ColarEspecial::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::ColarEspecial;
    p.formulario = objectName();
    p.titulo = windowTitle();
    for (const LinhaAreaTransferencia& l : m_linhas)
        p.opcoes << l.texto;
    p.indice = DBGrid1->currentRow();
    return p;
}

QWidget* TF_ColarEspecial::campoDigitacao()
{
    // A scripted answer focuses this widget before pressing Return, and teclasProprias pastes on
    // Return only while the grid has the focus.
    return DBGrid1;
}

void TF_ColarEspecial::escolherOpcao(int indice)
{
    DBGrid1->setCurrentCell(indice, 0);
}

bool TF_ColarEspecial::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // With the focus on a button, Return is not taken here and false is answered, so that it does
    // not paste by accident.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && focusWidget() == DBGrid1) {
        colar();
        return true;
    }
    return false;
}

void TF_ColarEspecial::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // Each showing starts with no choice, so a window object shown again cannot paste the text of
    // its previous run.
    m_escolhido = false;
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_ColarEspecial::done(int resultado)
{
    // QDialog's accept() and reject() both end in done(), which makes this the one place that
    // covers pasting, Escape and the Fechar button. The clipboard is set before the base class
    // finishes the dialog, so the caller finds it ready when the run returns.
    if (QClipboard* area = QGuiApplication::clipboard()) {
        if (m_escolhido)
            area->setText(m_textoEscolhido);
        else
            area->clear();
    }
    FormularioBase::done(resultado);
}

void Exibe_Colar_Especial(QSqlDatabase bancoMySQL)
{
    // The group is looked up by the session's branch, without using bancoMySQL, which serves only
    // the shared table.
    const QString grupo = MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"),
        QStringLiteral("Empresa-GrEmpresarial"), QStringLiteral("CONTEUDO"),
        Condicao(QStringLiteral(" and FILIAL = ?"), { sessao().iCodigoFilial }));
    TF_ColarEspecial janela(std::move(bancoMySQL), grupo);
    // If a transaction is open the dialog is refused without being shown; done() does not run and
    // the clipboard keeps its content.
    Executa_Dialogo(janela);
}

} // namespace pellurix
