/*
 * Prepares bank slips for a set of receivables and sends them to a preview, a printer, a PDF or a
 * remittance file. The rows in m_linhas are the working data: the grid is redrawn from them, and
 * the memo edits the instructions of the one at m_atual. Every action first stores the memo into
 * that row, and the outputs and the remittance then recompute the codes, so they work on what is
 * on screen. A finished print or PDF stores the nosso números, and m_impressas and m_remessaGerada
 * decide what closing still asks.
 */
#include "finance/receivables_payables/boletos/forms/TF_DupRecebEmitirBoletaGraf.h"

#include "finance/receivables_payables/boletos/ExecucaoRemessa.h"
#include "finance/receivables_payables/boletos/forms/ImpressaoBoleto.h"
#include "platform/Caminhos.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/Controles.h"
#include "shared/forms/TRealEdit.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/impressoras/JanelaImpressoraPreferencial.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Grava_Instrucoes gives a row exactly this many lines, and Carrega_Instrucoes pads a shorter row
// to it, so its writes by index stay in range.
constexpr int kLinhasInstrucao = 9;
const QString kData = QStringLiteral("dd/MM/yyyy");

// The run's gauge follows the slips as they are written.
class PassosDaTela : public PassosRemessa {
public:
    // Only a reference is kept, so the bar must outlive the run; BtnGerarRemessaClick makes this
    // object on its stack for one call.
    explicit PassosDaTela(QProgressBar& barra)
        : m_barra(barra)
    {
    }
    // The count goes straight to the bar, whose range the caller has set to the number of slips.
    // Steps other than this one keep the behaviour of PassosRemessa.
    void passo(PassoRemessa, int feitos, int) override { m_barra.setValue(feitos); }

private:
    QProgressBar& m_barra;
};
} // namespace

TF_DupRecebEmitirBoletaGraf::TF_DupRecebEmitirBoletaGraf(QWidget* pai)
    : FormularioBase(QStringLiteral("F_DupRecebEmitirBoletaGraf"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("Emitir boleta modo gráfico (F_DupRecebEmitirBoletaGraf)"));
    resize(900, 560);

    CB_Portador = new QComboBox(this);
    CB_Portador->setObjectName(QStringLiteral("CB_Portador"));
    // The first three characters of each entry are taken as the bank code by bancoEscolhido and
    // selecionaBanco, so the entries must keep starting with it.
    CB_Portador->addItems(Portadores_Boleto());

    C_OutrasDespesas = new TRealEdit(this);
    C_OutrasDespesas->setObjectName(QStringLiteral("C_OutrasDespesas"));
    C_PercJuros = new TRealEdit(this);
    C_PercJuros->setObjectName(QStringLiteral("C_PercJuros"));
    BtnAplicarJuros = new QPushButton(QStringLiteral("F5 - &Aplicar"), this);
    BtnAplicarJuros->setObjectName(QStringLiteral("BtnAplicarJuros"));
    BtnAplicarJuros->setAutoDefault(false);
    connect(BtnAplicarJuros, &QPushButton::clicked, this, &TF_DupRecebEmitirBoletaGraf::BtnAplicarJurosClick);

    DBGridConsultar = new TGrade3D(this);
    DBGridConsultar->setObjectName(QStringLiteral("DBGridConsultar"));
    DBGridConsultar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridConsultar->setSelectionBehavior(QAbstractItemView::SelectRows);
    Desenha_Celula_Grid(DBGridConsultar);
    m_modelo = new QStandardItemModel(0, 8, this);
    m_modelo->setHorizontalHeaderLabels({ QStringLiteral("Ordem"), QStringLiteral("Nr. Doc."),
        QStringLiteral("Cliente (Sacado)"), QStringLiteral("Emissão"), QStringLiteral("Vencimento"),
        QStringLiteral("Valor"), QStringLiteral("Nosso número"), QStringLiteral("Linha digitável") });
    DBGridConsultar->setModel(m_modelo);
    DBGridConsultar->horizontalHeader()->setStretchLastSection(true);
    // This connection must come after setModel, which gives the view a new selection model.
    // Inside, the order matters: Grava_Instrucoes writes to m_atual, still the old row, and only
    // then does mostraLinha move m_atual and replace the memo's text. Reversed, the old row's
    // typing would be lost.
    connect(DBGridConsultar->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& atual, const QModelIndex&) {
            // The lines typed for the row left behind stay with it.
            Grava_Instrucoes();
            mostraLinha(atual.row());
        });

    Painel_Valor_Total = new QLabel(this);
    Painel_Valor_Total->setObjectName(QStringLiteral("Painel_Valor_Total"));
    C_Instrucoes = new QPlainTextEdit(this);
    C_Instrucoes->setObjectName(QStringLiteral("C_Instrucoes"));
    // The memo holds at most 800 characters: with 805, the last five go, wherever the typing was.
    // setPlainText fires this signal again, but the text then has 800 and the second pass changes
    // nothing. It also resets the cursor, so that is put at the end.
    connect(C_Instrucoes, &QPlainTextEdit::textChanged, this, [this] {
        constexpr int kMaximo = 800;
        const QString texto = C_Instrucoes->toPlainText();
        if (texto.size() > kMaximo) {
            C_Instrucoes->setPlainText(texto.left(kMaximo));
            C_Instrucoes->moveCursor(QTextCursor::End);
        }
    });

    auto* caixaTotal = new QGroupBox(QStringLiteral(" Total boleta(s) "), this);
    vTotalMarcado = new QLabel(QStringLiteral("0,00"), caixaTotal);
    vTotalMarcado->setObjectName(QStringLiteral("vTotalMarcado"));
    (new QHBoxLayout(caixaTotal))->addWidget(vTotalMarcado);
    Progressao = new QProgressBar(this);
    Progressao->setObjectName(QStringLiteral("Progressao"));
    Progressao->setValue(0);

    Btn_Incluir_Instrucao = new QPushButton(QStringLiteral("Cons/Incluir Instrução F3"), this);
    Btn_Incluir_Instrucao->setObjectName(QStringLiteral("Btn_Incluir_Instrucao"));
    connect(
        Btn_Incluir_Instrucao, &QPushButton::clicked, this, &TF_DupRecebEmitirBoletaGraf::Btn_Incluir_InstrucaoClick);
    BtnVisualizar = new QPushButton(QStringLiteral("&Visualizar boleta(s) F6"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    connect(BtnVisualizar, &QPushButton::clicked, this, [this] { BtnVisualizarClick(); });
    BtnImprimirBoleta = new QPushButton(QStringLiteral("&Imprimir boleta(s) F8"), this);
    BtnImprimirBoleta->setObjectName(QStringLiteral("BtnImprimirBoleta"));
    connect(BtnImprimirBoleta, &QPushButton::clicked, this, [this] { BtnImprimirBoletaClick(); });
    BtnPDF = new QPushButton(QStringLiteral("&Visualizar PDF F7"), this);
    BtnPDF->setObjectName(QStringLiteral("BtnPDF"));
    connect(BtnPDF, &QPushButton::clicked, this, [this] { BtnPDFClick(); });
    BtnGerarRemessa = new QPushButton(QStringLiteral("&Gerar Remessa F9"), this);
    BtnGerarRemessa->setObjectName(QStringLiteral("BtnGerarRemessa"));
    B_Cancelar = new QPushButton(QStringLiteral("Fechar ESC"), this);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    // Keeps QDialog from pressing one of these when Enter is hit in another field, which could
    // start a print or a remittance.
    for (QPushButton* b :
        { Btn_Incluir_Instrucao, BtnVisualizar, BtnPDF, BtnImprimirBoleta, BtnGerarRemessa, B_Cancelar })
        b->setAutoDefault(false);
    connect(BtnGerarRemessa, &QPushButton::clicked, this, &TF_DupRecebEmitirBoletaGraf::BtnGerarRemessaClick);
    // reject is virtual, so this reaches the override below with its questions about remittance
    // and printing.
    connect(B_Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Banco (Portador):"), this));
    topo->addWidget(CB_Portador);
    topo->addWidget(new QLabel(QStringLiteral("Outras despesas:"), this));
    topo->addWidget(C_OutrasDespesas);
    topo->addWidget(new QLabel(QStringLiteral("Juros/Mora ao dia (%):"), this));
    topo->addWidget(C_PercJuros);
    topo->addWidget(BtnAplicarJuros);
    topo->addStretch();
    topo->addWidget(caixaTotal);
    layout->addLayout(topo);
    layout->addWidget(DBGridConsultar, 1);
    layout->addWidget(Painel_Valor_Total);
    layout->addWidget(new QLabel(QStringLiteral("Instruções:"), this));
    layout->addWidget(C_Instrucoes);
    layout->addWidget(Progressao);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Btn_Incluir_Instrucao);
    botoes->addStretch();
    botoes->addWidget(BtnVisualizar);
    botoes->addWidget(BtnPDF);
    botoes->addWidget(BtnImprimirBoleta);
    botoes->addWidget(BtnGerarRemessa);
    botoes->addWidget(B_Cancelar);
    layout->addLayout(botoes);
}

// The code is cut to three characters to compare equal with bancoEscolhido: "123-4" is kept as
// "123". The whole grid is rebuilt at each call; the codes are computed later, by showEvent.
void TF_DupRecebEmitirBoletaGraf::adicionaBoleto(const BoletoRemessa& boleto, const QString& codigoBanco)
{
    LinhaBoleto linha;
    linha.boleto = boleto;
    linha.codigoBanco = codigoBanco.left(3);
    m_linhas << linha;
    atualizaGrade();
}

QString TF_DupRecebEmitirBoletaGraf::bancoEscolhido() const
{
    return CB_Portador->currentText().left(3);
}

// Takes the first entry that starts with the code; when none does, the current choice stays as it
// was.
void TF_DupRecebEmitirBoletaGraf::selecionaBanco(const QString& codigo)
{
    for (int i = 0; i < CB_Portador->count(); ++i) {
        if (CB_Portador->itemText(i).startsWith(codigo)) {
            CB_Portador->setCurrentIndex(i);
            return;
        }
    }
}

void TF_DupRecebEmitirBoletaGraf::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // Qt sends a show event at every showing, not just the first. A second pass would set interest
    // and expenses back to zero and put the standard instructions over lines already typed.
    if (m_aberto)
        return;
    // Set before the work below, which can open message boxes and so process further events while
    // it is still running.
    m_aberto = true;
    if (!m_linhas.isEmpty()) {
        // The last row the caller added already billed: its slips were printed before.
        m_impressas = Consulta_Valor_SQL(QStringLiteral("SELECT FATURADO FROM DUP_REC WHERE ORDEM = ?"),
                          { m_linhas.last().boleto.ordem })
                          .toString()
                          .trimmed()
            == QLatin1String("S");
        // Chosen before Calcula_Campos_Boleta, which compares the box with the first row's bank:
        // when that bank is in the list, opening the form asks nothing.
        selecionaBanco(m_linhas.first().codigoBanco);
    }
    // The values as stored, before anything is applied.
    Calcula_Juros_Dia(m_linhas, Decimal());
    Aplica_Outras_Despesas(m_linhas, Decimal());
    Calcula_Campos_Boleta();
    // Proposed only: they count once applied (F5).
    const ValoresPropostosBoleto propostos = Valores_Propostos_Boleto(bancoEscolhido());
    C_PercJuros->setText(propostos.percJurosDia);
    C_OutrasDespesas->setText(propostos.outrasDespesas);
    // A remittance found here only sets the flag; closing then skips its first question and looks
    // again with Verifica_Remessa.
    if (Verifica_Remessa())
        m_remessaGerada = true;
    // Must run before mostraLinha, which shows the instructions the row holds at that moment.
    const QStringList padrao = Carrega_Instrucoes(bancoEscolhido());
    if (!m_linhas.isEmpty())
        DBGridConsultar->setCurrentIndex(m_modelo->index(0, 0));
    // Called directly as well, because setCurrentIndex signals nothing when the first row is
    // already current, and an empty list needs the -1 to clear the memo.
    mostraLinha(m_linhas.isEmpty() ? -1 : 0);
    if (!padrao.isEmpty()) {
        // Every standard instruction shown, beyond the nine a slip carries.
        const QSignalBlocker semCorte(C_Instrucoes);
        // With signals blocked the 800-character cut does not run. With twelve standard texts the
        // memo shows twelve while each row holds nine, and the next Grava_Instrucoes stores lines
        // one to nine.
        C_Instrucoes->setPlainText(padrao.join(u'\n'));
    }
    C_Instrucoes->setFocus(Qt::OtherFocusReason);
}

// The standard texts replace a row's lines from the top and leave the others: with three texts,
// lines one to three change and four to nine keep what they had. When the bank has none the rows
// are not touched, and showEvent leaves the memo with the row's own lines.
QStringList TF_DupRecebEmitirBoletaGraf::Carrega_Instrucoes(const QString& banco)
{
    const QStringList textos = Instrucoes_Padrao_Banco(banco);
    if (textos.isEmpty())
        return textos;
    for (LinhaBoleto& l : m_linhas) {
        QStringList& instrucoes = l.boleto.instrucoes;
        while (instrucoes.size() < kLinhasInstrucao)
            instrucoes << QString();
        for (int i = 0; i < std::min<int>(kLinhasInstrucao, int(textos.size())); ++i)
            instrucoes[i] = textos.at(i);
    }
    return textos;
}

void TF_DupRecebEmitirBoletaGraf::mostraLinha(int linha)
{
    // Any row outside the list becomes -1, the value that makes Grava_Instrucoes and the
    // instruction look-up do nothing to the rows.
    m_atual = linha >= 0 && linha < m_linhas.size() ? linha : -1;
    // Filling the memo is not typing, so its textChanged handler must not cut the text here.
    const QSignalBlocker semEco(C_Instrucoes);
    if (m_atual < 0) {
        Painel_Valor_Total->clear();
        C_Instrucoes->clear();
        return;
    }
    const BoletoRemessa& b = m_linhas.at(m_atual).boleto;
    Painel_Valor_Total->setText(
        QStringLiteral("Doc Nr: ") + b.numDoc + QStringLiteral(", Cliente (Sacado):") + b.nomeCliente);
    QStringList linhas = b.instrucoes;
    // Drops only the padding at the end: "A", "", "B" and six empty lines show as three lines, the
    // blank one in the middle kept.
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    C_Instrucoes->setPlainText(linhas.join(u'\n'));
}

// Makes the memo the current row's instructions. The list has nine entries whatever was typed: two
// lines give two texts and seven empty strings, and lines after the ninth are left out. Whatever
// reads the row's instructions or moves m_atual must come after this call.
void TF_DupRecebEmitirBoletaGraf::Grava_Instrucoes()
{
    if (m_atual < 0 || m_atual >= m_linhas.size())
        return;
    const QStringList memo = C_Instrucoes->toPlainText().split(u'\n');
    QStringList instrucoes;
    for (int i = 0; i < kLinhasInstrucao; ++i)
        instrucoes << (i < memo.size() ? memo.at(i) : QString());
    m_linhas[m_atual].boleto.instrucoes = instrucoes;
}

bool TF_DupRecebEmitirBoletaGraf::Calcula_Campos_Boleta()
{
    // Nothing to compute counts as success, so a caller that needs at least one slip has to test
    // for that itself, as preparaSaida does.
    if (m_linhas.isEmpty())
        return true;
    const QString doBanco = m_linhas.first().codigoBanco;
    // Only the first row's bank is compared, and the answer holds for the whole set. Yes prepares
    // every row for the bank in the box; No puts the box back to the first row's bank and carries
    // on with that one.
    if (doBanco != bancoEscolhido()) {
        const bool confirma = ExibeMsg(QStringLiteral("Confirma realmente a impressão do boleto|Banco (Portador): ")
                                      + CB_Portador->currentText() + QStringLiteral(" ?"),
                                  QStringLiteral("EMISSÃO DE BOLETA"), MsgPergunta)
            == RespSim;
        if (!confirma)
            selecionaBanco(doBanco);
    }
    try {
        const Decimal total = Prepara_Linhas_Boleto(bancoEscolhido(), m_linhas);
        vTotalMarcado->setText(formatarComMascara(total, QStringLiteral(",##0.00")));
    } catch (const Erro& erro) {
        ExibeMsg(textoDoErro(erro), QStringLiteral("EMISSÃO DE BOLETA"), MsgErro);
        atualizaGrade();
        return false;
    }
    atualizaGrade();
    return true;
}

void TF_DupRecebEmitirBoletaGraf::atualizaGrade()
{
    // A change of current row during the rebuild would run the row handler, which stores the memo
    // and loads another slip; blocking the selection model's signals keeps the user's slip in
    // place.
    const QSignalBlocker semTroca(DBGridConsultar->selectionModel());
    m_modelo->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaBoleto& l = m_linhas.at(i);
        const BoletoRemessa& b = l.boleto;
        // The cells must stay in the order of the header labels set in the constructor.
        const QStringList celulas { QString::number(b.ordem), b.numDoc, b.nomeCliente, b.dataEmissao.toString(kData),
            b.vencimento.toString(kData), formatarComMascara(b.valorDoc, QStringLiteral(",##0.00")),
            b.codigos.nossoNumeroComDigito, b.codigos.linhaDigitavel };
        for (int c = 0; c < celulas.size(); ++c)
            m_modelo->setItem(i, c, new QStandardItem(celulas.at(c)));
    }
}

void TF_DupRecebEmitirBoletaGraf::BtnGerarRemessaClick()
{
    // The request below copies each slip, so lines still only in the memo would miss the file
    // unless stored first.
    Grava_Instrucoes();
    if (!Calcula_Campos_Boleta())
        return;
    // One unit per slip: with three slips the bar runs from 0 to 3. It goes back to zero after the
    // run, whether or not a file came out.
    Progressao->setRange(0, int(m_linhas.size()));
    Progressao->setValue(0);
    PedidoRemessa pedido;
    pedido.banco = bancoEscolhido();
    pedido.outrasDespesas = m_outrasAplicadas;
    for (const LinhaBoleto& l : std::as_const(m_linhas))
        pedido.boletos << l.boleto;
    PassosDaTela passos(*Progressao);
    const ResultadoRemessa resultado = Gera_Arquivo_Remessa(pedido, passos);
    // Set only on success and not cleared here, so a failed second run does not undo an earlier
    // remittance.
    if (resultado.gerado)
        m_remessaGerada = true;
    Progressao->setValue(0);
}

void TF_DupRecebEmitirBoletaGraf::Btn_Incluir_InstrucaoClick()
{
    Grava_Instrucoes();
    const QString campo = QStringLiteral("TabInstrBoletaConsDESCRICAO");
    // The field asked for must be a name that the look-up's campo answers to.
    const RespostaConsulta r = Abre_Consulta({ QStringLiteral("TF_Cons_Instrucoes_Boleta"), {}, { campo } });
    // A cancelled look-up, or no current slip to receive the text, changes nothing.
    if (r.resultado != ResultadoOK || m_atual < 0)
        return;
    const BoletoRemessa& b = m_linhas.at(m_atual).boleto;
    ExibeMsg(QStringLiteral("Instrução selecionada será inclusa|somente no documento nr: ") + b.numDoc
            + QStringLiteral("|cliente: ") + b.nomeCliente,
        QStringLiteral("INSTRUÇÃO DE BOLETA"), MsgAviso);
    // The text goes through the memo and not straight into the row, so Grava_Instrucoes remains
    // the one way typed lines get there and screen and row agree.
    C_Instrucoes->appendPlainText(r.campos.value(campo).toString());
    Grava_Instrucoes();
}

void TF_DupRecebEmitirBoletaGraf::BtnAplicarJurosClick()
{
    Grava_Instrucoes();
    const Decimal percentual = C_PercJuros->Value();
    const Decimal outras = C_OutrasDespesas->Value();
    // Both amounts go into the rows before Calcula_Campos_Boleta runs at the end, so the codes and
    // the total are computed from the new values.
    Calcula_Juros_Dia(m_linhas, percentual);
    Aplica_Outras_Despesas(m_linhas, outras);
    // Replaces the earlier figure and does not add to it: 2.00 applied after 5.00 leaves 2.00 for
    // the remittance.
    m_outrasAplicadas = outras;
    ExibeMsg(QStringLiteral("Outras despesas valor ") + formatarComMascara(outras, QStringLiteral("0.00"))
            + QStringLiteral("|Juros/Mora de ") + formatarComMascara(percentual, QStringLiteral("0.00"))
            + QStringLiteral("%|aplicados com sucesso!"),
        QStringLiteral("ERRO OUTRAS DESPESAS / JUROS-MORA"), MsgInformacao);
    Calcula_Campos_Boleta();
}

bool TF_DupRecebEmitirBoletaGraf::Verifica_Remessa() const
{
    constexpr int kDias = 30;
    const QString banco = bancoEscolhido();
    // Stops at the first row found, so one slip already sent is enough for the whole set; an empty
    // list gives false.
    return std::any_of(m_linhas.begin(), m_linhas.end(),
        [&](const LinhaBoleto& l) { return Verifica_Remessa_Gerada(banco, l.boleto.ordem, kDias); });
}

// Asks up to two questions, in order. With no remittance known it offers that, then the print,
// then closes. With one known it offers the print, then checks the last 30 days and may offer a
// new remittance. Any Yes returns before the base reject, so the form stays open even if the
// action fails, and the next close decides again from the flags. Without rows it closes at once.
void TF_DupRecebEmitirBoletaGraf::reject()
{
    const auto sim
        = [](const QString& texto, const QString& titulo) { return ExibeMsg(texto, titulo, MsgPergunta) == RespSim; };
    const QString gerar = QStringLiteral("Deseja gerar arquivo de cobrança para transmissão (Remessa) ?");
    if (!m_linhas.isEmpty()) {
        // The remittance is offered once: after a "No" here the closing does not offer it again for the last slip.
        const bool remessaOferecida = !m_remessaGerada;
        if (remessaOferecida
            && sim(QStringLiteral("Atenção!|Arquivo remessa não foi gerado!||") + gerar,
                QStringLiteral("BOLETA FATURADA"))) {
            BtnGerarRemessaClick();
            return;
        }
        if (!m_impressas
            && sim(QStringLiteral("Atenção!|Boleta(s) não foi impressa!||Deseja imprimir a(s) boleta(s)?"),
                QStringLiteral("BOLETA IMPRESSA"))) {
            BtnVisualizarClick();
            return;
        }
        // The tests run from left to right, so the rows are looked up only when the remittance was
        // not already offered above.
        if (!remessaOferecida && !Verifica_Remessa()
            && sim(QStringLiteral("Atenção!|Documento nr: ") + m_linhas.last().boleto.numDoc
                    + QStringLiteral(" não foi gerado|para transmissão nos ultimos 30 dias.|") + gerar,
                QStringLiteral("FATURAR BOLETA"))) {
            BtnGerarRemessaClick();
            return;
        }
    }
    FormularioBase::reject();
}

// The first billed row decides: its confirmation, the default one of PassosRemessa, answers for
// all the slips and later rows are not asked about. With no billed row the output goes on without
// a question.
bool TF_DupRecebEmitirBoletaGraf::Verifica_Boleta_Faturada()
{
    for (const LinhaBoleto& l : std::as_const(m_linhas)) {
        const QString faturado
            = Consulta_Valor_SQL(QStringLiteral("SELECT FATURADO FROM DUP_REC WHERE ORDEM = ?"), { l.boleto.ordem })
                  .toString()
                  .trimmed();
        if (faturado == QLatin1String("S"))
            return PassosRemessa().confirmaReemissao(l.boleto);
    }
    return true;
}

bool TF_DupRecebEmitirBoletaGraf::preparaSaida()
{
    Grava_Instrucoes();
    // The order counts: the empty list is refused first, since Calcula_Campos_Boleta accepts it
    // and BtnPDFClick reads the last row, and the reissue question comes only once the codes could
    // be made.
    return !m_linhas.isEmpty() && Calcula_Campos_Boleta() && Verifica_Boleta_Faturada();
}

void TF_DupRecebEmitirBoletaGraf::concluiSaida()
{
    // If storing fails the slips do not count as printed, and closing will offer the print again.
    if (Grava_Nosso_Numero())
        m_impressas = true;
}

QString TF_DupRecebEmitirBoletaGraf::BtnPDFClick()
{
    if (!preparaSaida())
        return {};
    const QString pasta = Pasta_Do_Executavel(QStringLiteral("Enviados"));
    // One file holds all the slips but is named after the last one: bank 123 with last ORDEM 45
    // gives "123BOLETO_45.PDF". The folder is joined without a separator, so its text must end in
    // one.
    const QString arquivo = plataforma::caminhoLocal(pasta + bancoEscolhido() + QStringLiteral("BOLETO_")
        + QString::number(m_linhas.last().boleto.ordem) + QStringLiteral(".PDF"));
    // The slips are drawn only once the folder is there; either failure ends in the same message,
    // with nothing stored.
    if (!plataforma::criarPasta(pasta)
        || !Gera_PDF_Relatorio(Relatorio_Boletos(Dados_Impressao_Boletos(m_linhas)), arquivo)) {
        ExibeMsg(QStringLiteral("Não foi possível gerar o arquivo PDF do boleto:|") + arquivo,
            QStringLiteral("EMISSÃO DE BOLETA"), MsgErro);
        return {};
    }
    Abre_Arquivo_Sistema(arquivo);
    concluiSaida();
    return arquivo;
}

bool TF_DupRecebEmitirBoletaGraf::BtnVisualizarClick()
{
    if (!preparaSaida())
        return false;
    OpcoesImpressao opcoes;
    opcoes.impressora = Retorna_Impressora_Grafica();
    if (opcoes.impressora.isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhuma impressora preferencial foi definida, por favor selecione uma impressora!"),
            QStringLiteral("Configuração do Sistema"), MsgInformacao);
        // The printer is chosen there; the slips wait for the next preview.
        Abre_Impressora_Preferencial();
        return false;
    }
    opcoes.visualizar = true;
    opcoes.tituloJob = QStringLiteral("Boleto");
    // Counted as printed only when the job really went out (not cancelled, printer usable).
    if (!destinoImpressao().imprimir({ Relatorio_Boletos(Dados_Impressao_Boletos(m_linhas)) }, opcoes))
        return false;
    concluiSaida();
    return true;
}

bool TF_DupRecebEmitirBoletaGraf::BtnImprimirBoletaClick()
{
    if (!preparaSaida())
        return false;
    // No printer is set here, unlike the preview, because the dialog asks for it. A false result
    // leaves the nosso números unsaved and the slips not counted as printed.
    OpcoesImpressao opcoes;
    opcoes.dialogo = true;
    opcoes.tituloJob = QStringLiteral("Boleto");
    if (!destinoImpressao().imprimir({ Relatorio_Boletos(Dados_Impressao_Boletos(m_linhas)) }, opcoes))
        return false;
    concluiSaida();
    return true;
}

bool TF_DupRecebEmitirBoletaGraf::Grava_Nosso_Numero()
{
    return Grava_Nosso_Numero_Impresso(m_linhas, bancoEscolhido());
}

bool TF_DupRecebEmitirBoletaGraf::teclasProprias(QKeyEvent* evento)
{
    if (evento->modifiers() == Qt::ControlModifier && (evento->key() == Qt::Key_Up || evento->key() == Qt::Key_Down)) {
        // From the memo, the edits or the bank box: the lines kept, then the previous or next slip.
        const QWidget* foco = focusWidget();
        // With the focus elsewhere, as in the grid, the key is left for others to handle.
        if (foco != C_Instrucoes && foco != C_OutrasDespesas && foco != C_PercJuros && foco != CB_Portador)
            return false;
        // From row 0, Up gives -1 and nothing moves, yet the key still counts as handled. A valid
        // move goes through the grid's current row, so the handler set in the constructor stores
        // the memo before loading the next slip.
        const int destino = m_atual + (evento->key() == Qt::Key_Up ? -1 : 1);
        if (!m_linhas.isEmpty() && destino >= 0 && destino < m_linhas.size())
            DBGridConsultar->setCurrentIndex(m_modelo->index(destino, 0));
        return true;
    }
    // Ctrl and Alt combinations are left alone; Shift is not tested, so Shift+F6 acts as F6.
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Keys go through click(), which does nothing on a disabled button, so key and mouse follow
    // the same rule.
    switch (evento->key()) {
    case Qt::Key_Escape:
        B_Cancelar->click();
        return true;
    case Qt::Key_F3:
        Btn_Incluir_Instrucao->click();
        return true;
    case Qt::Key_F5:
        BtnAplicarJuros->click();
        return true;
    case Qt::Key_F6:
        BtnVisualizar->click();
        return true;
    case Qt::Key_F8:
        BtnImprimirBoleta->click();
        return true;
    case Qt::Key_F7:
        BtnPDF->click();
        return true;
    case Qt::Key_F9:
        BtnGerarRemessa->click();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
