/*
 * Maintains card lots on top of the generic record form: definicaoLote describes the table and
 * fields, and the class adds the card administrator lookup, the calculated deposit date and net
 * value, the instalment grid and the settlement of a lot. m_ordem is the key of the lot on screen,
 * 0 for a new or absent one, and together with estado() it decides which extra buttons work. After
 * a successful save, settlement, cancellation of a settlement or deletion, CarregaCampos rebuilds
 * the whole screen, so the fields show what was stored. Instalments exist in the grid only while a
 * new lot is being entered.
 */
#include "finance/cash/forms/TF_LotesDeCartoes.h"

#include "finance/cash/forms/ConsultasCartoesVales.h"
#include "platform/Relogio.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/consultas/Consultas.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace pellurix {

namespace {

using cadastro::campo;

// The control names given here are the ones the rest of the class passes to texto, definirTexto
// and controle, so a renamed control must be changed in both places. The key comes from a
// generator and its field is hidden.
DefinicaoCadastro definicaoLote()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_LotesDeCartoes");
    d.formulario = QStringLiteral("F_LotesDeCartoes");
    d.titulo = QStringLiteral("Cadastro de lotes de cartão (F_LotesDeCartoes)");
    d.tabela = QStringLiteral("LOTE_CART");
    d.colunaChave = QStringLiteral("ORDEM");
    d.regraChave = RegraChave::Gerador;
    d.chave = campo("ORDEM", "C_Ordem", "Ordem", TipoCampo::Inteiro, 10);
    d.chaveOculta = true;
    d.campos = {
        campo("CODIGO_ADM", "C_Cod", "Administradora", TipoCampo::Inteiro, 7),
        campo("NUMERO_LOTE", "C_NrLote", "Nr. do lote, ID ou Parcela", TipoCampo::Maiusculo, 12),
        campo("DATA_VENDA", "C_DataVenda", "Data da venda", TipoCampo::Data, 10),
        campo("VALOR_LOTE", "C_ValorLote", "Vr do Lote ou da Parcela", TipoCampo::Decimal, 15),
        campo("NOME_CLIENTE", "C_NomeCliente", "Cliente", TipoCampo::Maiusculo, 50),
        campo("NR_CARTAO", "C_NrCartao", "Nr. do cartão", TipoCampo::Maiusculo, 20),
        campo("DATA_DEPOSITO", "C_DataDeposito", "Data do depósito", TipoCampo::Data, 10),
        campo("TAXA", "C_Taxa", "Taxa", TipoCampo::Decimal, 15),
        campo("VALOR_LIQUIDO", "C_ValorLiquido", "Valor líquido", TipoCampo::Decimal, 15),
        campo("SITUACAO_LOTE", "C_Status", "Situação do Lote ou Parcela", TipoCampo::Maiusculo, 1),
        campo("DATA_BAIXA", "C_DataBaixa", "Data da baixa", TipoCampo::Data, 10),
    };
    d.prefixoDireitos = QStringLiteral("LTC");
    return d;
}

// An invalid date gives an empty string, so a lot without a settlement date shows a blank field.
QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString dinheiro(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral("##0.00"));
}

// Text that is not a number becomes a default Decimal instead of an error; callers then reject or
// skip it by their zero tests.
Decimal numero(const QString& texto)
{
    return lerNumero(Limpa_Valor_Monetario(texto)).value_or(Decimal());
}

} // namespace

// CarregaCampos(0) has to stay last: it clears the label and the grid and sets the extra buttons,
// so all of them must have been created by then.
TF_LotesDeCartoes::TF_LotesDeCartoes(QWidget* pai)
    : TF_CadastroPadrao(definicaoLote(), pai)
{
    BtnBaixarLote = botaoProprio("BtnBaixarLote", "Baixar Lote", [this] { BtnBaixarLoteClick(); });
    BtnCancelarBx = botaoProprio("BtnCancelarBx", "Cancelar Baixa", [this] { BtnCancelarBxClick(); });
    BtnGerarParcelas = botaoProprio("BtnGerarParcelas", "Gerar Parcelas", [this] { BtnGerarParcelasClick(); });
    BtnExcluirItem = botaoProprio("BtnExcluirItem", " &Excluir Parcela", [this] { BtnExcluirItemClick(); });
    C_NomeAdm = new QLabel(this);
    C_NomeAdm->setObjectName(QStringLiteral("C_NomeAdm"));
    aoLadoDoCampo(QStringLiteral("C_Cod"), C_NomeAdm);
    TabParcelas = new QTableWidget(0, 4, this);
    TabParcelas->setObjectName(QStringLiteral("TabParcelas"));
    TabParcelas->setHorizontalHeaderLabels({ QStringLiteral("Lote/ID/Parcela"), QStringLiteral("Vr Lote ou Parcela"),
        QStringLiteral("Data Depósito"), QStringLiteral("Vr Líquido") });
    TabParcelas->verticalHeader()->hide();
    // The instalments share the width and take the height the fields leave.
    TabParcelas->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    if (auto* coluna = qobject_cast<QBoxLayout*>(layout()))
        coluna->addWidget(TabParcelas, 1);
    if (auto* codigo = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_Cod")))) {
        // Leaving the code field validates it through C_CodExit, while the Enter hook runs
        // C_CodEnter, which may open the lookup.
        connect(codigo, &QLineEdit::editingFinished, this, &TF_LotesDeCartoes::C_CodExit);
        aoEnterNoCampo(codigo, [this] { C_CodEnter(); });
    }
    for (const char* c : { "C_DataVenda", "C_ValorLote" }) {
        if (auto* edit = qobject_cast<QLineEdit*>(controle(QString::fromLatin1(c))))
            connect(edit, &QLineEdit::editingFinished, this, &TF_LotesDeCartoes::Calcular_DataDeposito_VrDeposito);
    }
    CarregaCampos(0);
}

// The base class sets the fields for the given mode first, then the calculated and settlement
// fields are locked again. Reversing the order would let the base call undo the lock.
void TF_LotesDeCartoes::HabilitaEdit(const QString& modo)
{
    TF_CadastroPadrao::HabilitaEdit(modo);
    for (const char* c : { "C_DataDeposito", "C_Taxa", "C_ValorLiquido", "C_Status", "C_DataBaixa" }) {
        if (auto* edit = qobject_cast<QLineEdit*>(controle(QString::fromLatin1(c))))
            edit->setReadOnly(true);
    }
}

void TF_LotesDeCartoes::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    // Until the constructor has created the label there is nothing of this class to clear, and
    // TabParcelas is created later still, so only the base part runs.
    if (!C_NomeAdm)
        return;
    C_NomeAdm->clear();
    definirTexto(QStringLiteral("C_DataVenda"), textoData(plataforma::hoje()));
    TabParcelas->setRowCount(0);
}

// Settling and its cancellation need a stored lot on display, outside editing. Generating and
// removing instalments need a lot being entered for the first time, so both stay off when a stored
// lot is edited.
void TF_LotesDeCartoes::botoes()
{
    const bool mostrado = m_ordem > 0 && estado() == EstadoCadastro::Navegando;
    BtnBaixarLote->setEnabled(mostrado);
    BtnCancelarBx->setEnabled(mostrado);
    BtnGerarParcelas->setEnabled(estado() == EstadoCadastro::Editando && m_ordem == 0);
    BtnExcluirItem->setEnabled(BtnGerarParcelas->isEnabled());
}

// A key that is 0 or not found gives the same result: blank fields, m_ordem 0 and the idle state.
void TF_LotesDeCartoes::CarregaCampos(qint64 ordem)
{
    LimpaCampos();
    const std::optional<LoteCartao> l = ordem > 0 ? Le_Lote_Cartao(ordem) : std::nullopt;
    m_ordem = l ? ordem : 0;
    if (l) {
        definirTexto(QStringLiteral("C_Ordem"), QString::number(ordem));
        definirTexto(QStringLiteral("C_Cod"), l->administradora);
        definirTexto(QStringLiteral("C_NrLote"), l->numeroLote);
        definirTexto(QStringLiteral("C_DataVenda"), textoData(l->venda));
        definirTexto(QStringLiteral("C_ValorLote"), l->valor);
        definirTexto(QStringLiteral("C_NomeCliente"), l->cliente);
        definirTexto(QStringLiteral("C_NrCartao"), l->cartao);
        definirTexto(QStringLiteral("C_DataDeposito"), textoData(l->deposito));
        definirTexto(QStringLiteral("C_Taxa"), formatarComMascara(l->taxa, QStringLiteral("0.000")));
        definirTexto(QStringLiteral("C_ValorLiquido"), dinheiro(l->liquido));
        definirTexto(QStringLiteral("C_Status"), l->situacao);
        definirTexto(QStringLiteral("C_DataBaixa"), textoData(l->baixa));
        C_NomeAdm->setText(l->nomeAdministradora);
    }
    // The state must be set before botoes runs, because botoes reads estado() and m_ordem to
    // enable the buttons.
    definirEstado(l ? EstadoCadastro::Navegando : EstadoCadastro::Ocioso);
    HabilitaEdit(QStringLiteral("D"));
    botoes();
}

// Only what the operator enters is copied. The deposit date, rate, net value and status are left
// at their defaults, so the saving code cannot take them from this header.
LoteCartao TF_LotesDeCartoes::cabecalho() const
{
    LoteCartao c;
    c.ordem = m_ordem;
    c.administradora = texto(QStringLiteral("C_Cod"));
    c.numeroLote = texto(QStringLiteral("C_NrLote"));
    c.venda = lerData(texto(QStringLiteral("C_DataVenda"))).value_or(QDate());
    c.valor = texto(QStringLiteral("C_ValorLote"));
    c.cliente = texto(QStringLiteral("C_NomeCliente"));
    c.cartao = texto(QStringLiteral("C_NrCartao"));
    return c;
}

// Rows are read back from their displayed text, so values carry the two decimals shown in the
// grid. A missing cell counts as empty text, and a first cell without stored data gives instalment
// number 0.
QList<ParcelaLote> TF_LotesDeCartoes::parcelas() const
{
    QList<ParcelaLote> lista;
    const auto celula
        = [this](int l, int c) { return TabParcelas->item(l, c) ? TabParcelas->item(l, c)->text() : QString(); };
    for (int l = 0; l < TabParcelas->rowCount(); ++l)
        lista << ParcelaLote { celula(l, 0).trimmed().toUpper(), numero(celula(l, 1)),
            lerData(celula(l, 2)).value_or(QDate()), numero(celula(l, 3)),
            TabParcelas->item(l, 0) ? TabParcelas->item(l, 0)->data(Qt::UserRole).toInt() : 0 };
    return lista;
}

// A code that exists only refreshes the name. An empty or unknown one opens the lookup, and
// leaving that without a choice changes nothing.
void TF_LotesDeCartoes::C_CodEnter()
{
    const QString codigo = texto(QStringLiteral("C_Cod")).trimmed();
    const std::optional<AdministradoraCartao> a
        = codigo.isEmpty() ? std::nullopt : Le_Administradora_Cartao(codigo.toInt());
    if (a) {
        C_NomeAdm->setText(a->nome);
        return;
    }
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Ad_Cart"), {},
        { QStringLiteral("TabAd_CartConsCODIGO"), QStringLiteral("TabAd_CartConsNOME") } });
    if (r.resultado != ResultadoOK)
        return;
    definirTexto(QStringLiteral("C_Cod"), r.campos.value(QStringLiteral("TabAd_CartConsCODIGO")).toString());
    C_NomeAdm->setText(r.campos.value(QStringLiteral("TabAd_CartConsNOME")).toString());
}

// The test on the state keeps a mere pass through the field from recalculating a lot that is only
// being viewed.
void TF_LotesDeCartoes::C_CodExit()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    const QString codigo = texto(QStringLiteral("C_Cod"));
    const std::optional<AdministradoraCartao> a = Le_Administradora_Cartao(codigo.trimmed().toInt());
    definirTexto(
        QStringLiteral("C_Taxa"), a ? formatarComMascara(a->taxa, QStringLiteral("0.000")) : QStringLiteral("0"));
    if (const std::optional<Aviso> aviso = Valida_Administradora_Lote(codigo)) {
        ExibeMsg(aviso->texto, aviso->titulo, aviso->tipo);
        // A refused code abandons the entry: the stored lot is reloaded, or the screen is cleared
        // when the lot is new.
        BtnCancelarClick();
        return;
    }
    C_NomeAdm->setText(a->nome);
    Calcular_DataDeposito_VrDeposito();
    // A number is proposed only for a new lot whose field is still blank, so a typed or stored
    // number is kept.
    if (texto(QStringLiteral("C_NrLote")).trimmed().isEmpty() && m_ordem == 0)
        definirTexto(QStringLiteral("C_NrLote"), QString::number(Proximo_Numero_Lote()));
}

// The deposit date is the sale date plus the administrator's days: a sale on 10/05/2024 with 30
// days gives 09/06/2024, and blank days count as 0, giving the sale date itself. Without an
// administrator or a readable sale date it is blank. The net value is zero unless both rate and
// value are positive.
void TF_LotesDeCartoes::Calcular_DataDeposito_VrDeposito()
{
    const std::optional<AdministradoraCartao> a
        = Le_Administradora_Cartao(texto(QStringLiteral("C_Cod")).trimmed().toInt());
    const std::optional<QDate> venda = lerData(texto(QStringLiteral("C_DataVenda")));
    definirTexto(QStringLiteral("C_DataDeposito"),
        a && venda ? textoData(venda->addDays(a->dias.trimmed().toInt())) : QString());
    const Decimal valor = numero(texto(QStringLiteral("C_ValorLote")));
    definirTexto(QStringLiteral("C_ValorLiquido"),
        a && a->taxa > Decimal() && valor > Decimal() ? dinheiro(Calcula_VrLiquido(a->taxa, valor))
                                                      : dinheiro(Decimal()));
}

void TF_LotesDeCartoes::BtnGerarParcelasClick()
{
    if (!BtnGerarParcelas->isEnabled())
        return;
    QString resposta = QStringLiteral("1");
    Exibe_DialogoBox(QStringLiteral("NR DE PARCELAS"),
        QStringLiteral("Entre com Nr de parcelas a serem geradas automaticamente: "), QStringLiteral("1"), 2,
        QStringLiteral("99"), false, false, {}, resposta);
    bool ok = false;
    // An empty or non-numeric answer sets ok to false and stops before the grid is touched.
    const int n = resposta.trimmed().toInt(&ok);
    if (!ok) {
        ExibeMsg(QStringLiteral("Erro no Nr de Parcelas"), QStringLiteral("ERRO"), MsgErro);
        return;
    }
    const std::optional<AdministradoraCartao> a
        = Le_Administradora_Cartao(texto(QStringLiteral("C_Cod")).trimmed().toInt());
    const std::optional<QDate> venda = lerData(texto(QStringLiteral("C_DataVenda")));
    const Decimal valor = numero(texto(QStringLiteral("C_ValorLote")));
    // The net value is tested as well as its inputs, so a value that the rate reduces to zero is
    // also refused.
    if (!a || texto(QStringLiteral("C_NomeCliente")).trimmed().isEmpty() || valor.isZero() || !venda || a->taxa.isZero()
        || Calcula_VrLiquido(a->taxa, valor).isZero()) {
        ExibeMsg(QStringLiteral("Antes, todos os campos acima devem ser preenchidos"),
            QStringLiteral("Erro Gerar Parcelas"), MsgErro);
        return;
    }
    const QList<ParcelaLote> geradas = Gera_Parcelas_Lote(*a, n, valor, *venda);
    // Generating again replaces the previous rows: going from 6 instalments to 3 drops the last
    // three, and setItem overwrites the cells of the rest.
    TabParcelas->setRowCount(int(geradas.size()));
    for (int l = 0; l < geradas.size(); ++l) {
        const ParcelaLote& p = geradas[l];
        const QStringList textos { p.numeroLote, dinheiro(p.valor), textoData(p.deposito), dinheiro(p.liquido) };
        for (int c = 0; c < textos.size(); ++c)
            TabParcelas->setItem(l, c, new QTableWidgetItem(textos[c]));
        // The instalment's k rides with its row, so the save can label it by the key it takes.
        TabParcelas->item(l, 0)->setData(Qt::UserRole, p.parcela);
    }
}

// The other rows keep their values and their stored numbers: removing the second of rows that
// carry 1, 2 and 3 leaves 1 and 3. Nothing is spread again over the remaining instalments.
void TF_LotesDeCartoes::BtnExcluirItemClick()
{
    if (TabParcelas->currentRow() >= 0)
        TabParcelas->removeRow(TabParcelas->currentRow());
}

void TF_LotesDeCartoes::BtnNovoClick()
{
    if (!direito(ComandoCadastro::Novo))
        return;
    // m_ordem is zeroed first so that the save treats the lot as new. LimpaCampos follows the base
    // call to put today's date in the sale field and empty the grid, and botoes comes after both
    // to read the resulting state.
    m_ordem = 0;
    TF_CadastroPadrao::BtnNovoClick();
    LimpaCampos();
    botoes();
    focarNoInicio(QStringLiteral("C_Cod"));
}

// Status "Q" marks a settled lot, which is refused before any rights are asked. Editing also
// requires Verifica_Caixa_Aberto to accept the lot's sale date.
void TF_LotesDeCartoes::BtnEditarClick()
{
    if (m_ordem <= 0)
        return;
    if (texto(QStringLiteral("C_Status")) == QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("Lote baixado não pode ser alterado."), QStringLiteral("ERRO LOTE BAIXADO"), MsgErro);
        return;
    }
    if (!direito(ComandoCadastro::Alterar)
        || !Verifica_Caixa_Aberto(texto(QStringLiteral("C_DataVenda")), {}, true, {}))
        return;
    TF_CadastroPadrao::BtnEditarClick();
    HabilitaEdit(QStringLiteral("A"));
    botoes();
    focarNoInicio(QStringLiteral("C_Cod"));
}

void TF_LotesDeCartoes::BtnGravarClick()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    // A stored lot is saved with an empty instalment list, as instalments are entered only with a
    // new one. If no positive key comes back, the form stays in editing with the typed data
    // intact.
    const qint64 gravada = Grava_Lote_Cartao(cabecalho(), m_ordem > 0 ? QList<ParcelaLote> {} : parcelas());
    if (gravada > 0)
        CarregaCampos(gravada);
}

void TF_LotesDeCartoes::BtnCancelarClick()
{
    // Reloading by m_ordem discards the edits, or blanks the form for a new lot. CarregaCampos may
    // have enabled the two settlement buttons, so they are turned off after it and stay off until
    // botoes next runs.
    CarregaCampos(m_ordem);
    BtnBaixarLote->setEnabled(false);
    BtnCancelarBx->setEnabled(false);
}

void TF_LotesDeCartoes::BtnExcluirClick()
{
    // The tests run from left to right, so Exclui_Lote_Cartao is reached only with a lot on screen
    // and the right granted. The form is blanked only if the deletion succeeds.
    if (m_ordem > 0 && direito(ComandoCadastro::Excluir) && Exclui_Lote_Cartao(m_ordem))
        CarregaCampos(0);
}

void TF_LotesDeCartoes::BtnConsultarClick()
{
    if (!direito(ComandoCadastro::Consultar))
        return;
    TF_Cons_LotesDeCartoes consulta(this);
    if (consulta.exec() == QDialog::Accepted && consulta.chaveEscolhida() > 0)
        CarregaCampos(consulta.chaveEscolhida());
}

// The right is checked before the status, and a lot already at "Q" never reaches the date prompt.
// The typed date goes on as text, and a successful settlement reloads the lot to show its new
// status and date.
void TF_LotesDeCartoes::BtnBaixarLoteClick()
{
    if (m_ordem <= 0 || !Verifica_Acesso(QStringLiteral("LTC_BX"), true))
        return;
    if (texto(QStringLiteral("C_Status")) == QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("A lote já foi baixado. Impossível baixa novamente."),
            QStringLiteral("ERRO BAIXA DE LOTE"), MsgErro);
        return;
    }
    QString data;
    Exibe_DialogoBox(QStringLiteral("Baixa de Lote"), QStringLiteral("Data da Baixa"), {}, 10,
        QStringLiteral("99/99/9999"), false, false, {}, data);
    if (Baixa_Lote_Cartao(m_ordem, data))
        CarregaCampos(m_ordem);
}

void TF_LotesDeCartoes::BtnCancelarBxClick()
{
    // Cancelling a settlement has its own right, separate from the one for settling. The lot is
    // reloaded only on success; otherwise the screen stays unchanged.
    if (m_ordem > 0 && Verifica_Acesso(QStringLiteral("LTC_CAN_BX"), true) && Cancela_Baixa_Lote_Cartao(m_ordem))
        CarregaCampos(m_ordem);
}

} // namespace pellurix
