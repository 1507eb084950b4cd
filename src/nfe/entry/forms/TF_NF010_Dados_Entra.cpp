/*
 * Builds and drives the NF-e entry window: a tab widget whose pages hold the wizard steps, the
 * recipient, the items, the closing and the sending. The shared state is the record m_nota;
 * handlers write the user's input into it, call the entry core or m_servicos, and then
 * atualizarTela copies the record back to the widgets and moves to the page in m_nota.pagina. Text
 * that a handler has not stored in the record is therefore lost at the next refresh. Keys enter
 * through teclasProprias, which offers them to the floating panels before the wizard, the tax
 * editor and the page shortcuts. A services factory has to be set before the window is
 * constructed, and the first show prepares the new NF.
 */
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/AssistenteInicio.h"
#include "nfe/entry/AssistenteInicioNavegacao.h"
#include "nfe/entry/BotoesEnvioNF.h"
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/CamposDestinatarioNF.h"
#include "nfe/entry/ChequesMoradiaNF.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/EditoresImpostosNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/GerenciadorNF.h"
#include "nfe/entry/InformacoesComplementaresNF.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/NaturezasNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/RecuperacaoPedidoNF.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "nfe/entry/ServicosEntradaPadrao.h"
#include "nfe/entry/TeclasNF.h"
#include "nfe/entry/forms/DialogosBasesNF.h"
#include "nfe/entry/forms/EditorTributosItemNF.h"
#include "nfe/entry/forms/DatasCabecalhoNF.h"
#include "nfe/entry/forms/EnderecoDestinatarioNF.h"
#include "nfe/entry/forms/FechamentoPaginaNF.h"
#include "nfe/entry/forms/PaineisFlutuantesNF.h"
#include "nfe/entry/forms/TF_NF220_Cheques_ChequeMoradia.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Componentes.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Utf8.h"
#include "shared/vendas/SelecaoDocumento.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace pellurix {

using namespace nfe;

namespace {
// The purpose of a step-2 option by its place (21 Venda .. 29 Outros).
nfe::FinalidadeAssistente finalidadeDoNumero(int numero)
{
    using F = nfe::FinalidadeAssistente;
    // The places follow the order in which the constructor lists the purpose buttons, because
    // criarPassoBotoes numbers them by position from 21. Reordering one list without the other
    // would make atualizarTela enable the wrong buttons.
    static const F ordem[] = { F::Normal, F::Devolucao, F::Transferencia, F::Remessa, F::Retorno, F::Lancamentos,
        F::Complementar, F::Ajuste, F::Outros };
    // The range test protects the array index: 21 gives ordem[0], Normal, and 24 gives ordem[3],
    // Remessa. A number outside 21..29, such as the 201 of "Mais Finalidades...", gives Nenhuma.
    return numero >= 21 && numero <= 29 ? ordem[numero - 21] : F::Nenhuma;
}

} // namespace

namespace {


// Holds the services factory in a function-local static, so it exists from the first call on,
// whatever the initialisation order of other units. It returns a reference, which lets
// definirServicos replace the function, and it stays empty until then.
std::function<std::unique_ptr<ServicosEntradaNF>()>& fabricaServicos()
{
    static std::function<std::unique_ptr<ServicosEntradaNF>()> fabrica;
    return fabrica;
}

// Formats with a fixed number of places, halves going to the even digit, and a decimal comma:
// 2.345 with 2 places becomes "2,34" and 2.355 becomes "2,36".
QString textoDecimal(const Decimal& valor, int casas)
{
    return valor.toString(casas, Arredondamento::MeioParaPar).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Same scheme as fabricaServicos: one callback shared by the windows of this class, empty until
// definirRetornoAoFechar sets it.
std::function<void(const QString&)>& retornoAoFechar()
{
    static std::function<void(const QString&)> retorno;
    return retorno;
}

} // namespace

// The last callback set wins. closeEvent reads it at closing time, so a change also reaches
// windows that are already open.
void TF_NF010_Dados_Entra::definirRetornoAoFechar(std::function<void(const QString& origem)> retorno)
{
    retornoAoFechar() = std::move(retorno);
}

// Read just once per window, in the constructor's initialiser list: call it before creating the
// form. Windows already built keep the services they have.
void TF_NF010_Dados_Entra::definirServicos(std::function<std::unique_ptr<ServicosEntradaNF>()> fabrica)
{
    fabricaServicos() = std::move(fabrica);
}

// With a factory set, fabricaServicos()() first fetches the stored function and then runs it;
// otherwise the standard services are created. The body then builds the pages in a fixed order,
// since their tab indexes are what m_nota.pagina refers to. The button handlers use
// m_paineisAssistente through this, so it may be created last, as long as that happens before a
// click.
TF_NF010_Dados_Entra::TF_NF010_Dados_Entra(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF010_Dados_Entra"), QStringLiteral("CADASTRO"), pai)
    , m_servicos(fabricaServicos() ? fabricaServicos()() : std::make_unique<ServicosEntradaPadrao>())
    , m_vigiaNumero(std::make_unique<VigiaNumeroNF>())
{
    setWindowTitle(QStringLiteral("Emissão de NF e NFe (F_VenNF30)"));
    // The record gets a plain pointer while the window keeps ownership through m_vigiaNumero, so
    // the pointer must not be used after the window is gone.
    m_nota.vigiaNumero = m_vigiaNumero.get();
    // Qt deletes the window once a close is accepted, so it has to be created with new, and a
    // caller must not keep a bare pointer to it past the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pcNFe"));
    layout->addWidget(m_paginas);
    // Turns a small setter into a click handler: the setter stores the answer in m_nota.botoes
    // first, and avancar then picks the next step from the answers. Advancing before storing would
    // decide on the old answer.
    const auto escolha = [this](auto aplicar) {
        return [this, aplicar] {
            aplicar(m_nota.botoes);
            avancar();
        };
    };
    // The addTab calls fix the indexes: the five wizard steps take 0 to 4, the recipient 5, the
    // items 6, the closing 7, the sending 8 and the last page 9. A page inserted in between would
    // shift the later ones away from the Pagina constants.
    m_paginas->addTab(
        criarPassoBotoes(t("Tipo da NF"),
            { { t("Saída"), escolha([](BotoesAssistente& b) { b.tipo = TipoNotaAssistente::Saida; }) },
                { t("Entrada"), escolha([](BotoesAssistente& b) { b.tipo = TipoNotaAssistente::Entrada; }) },
                { QStringLiteral("CFOP"), [this] { m_paineisAssistente->abrirInicioPorCFOP(); } } }),
        QStringLiteral("Aba1"));
    using F = FinalidadeAssistente;
    // The order of this list gives the buttons their numbers, 21 for the first to 29 for the
    // ninth, and has to match finalidadeDoNumero.
    QList<QPair<QString, std::function<void()>>> finalidades;
    for (const auto& [texto, f] : { std::pair { "Venda", F::Normal }, std::pair { "Devolução", F::Devolucao },
             std::pair { "Transferência", F::Transferencia }, std::pair { "Remessa", F::Remessa },
             std::pair { "Retorno", F::Retorno }, std::pair { "Lançamentos", F::Lancamentos },
             std::pair { "Complementar", F::Complementar }, std::pair { "Ajuste", F::Ajuste },
             std::pair { "Outros", F::Outros } })
        finalidades.append({ t(texto), [this, f = f] {
                                // The core's answer is an action, which the panels object carries
                                // out, possibly by opening a panel. The refresh comes after it,
                                // because it disables the pages when paineis.painelAberto is set.
                                m_paineisAssistente->tratarFinalidade(Escolhe_Finalidade(m_nota, *m_servicos, f, true));
                                atualizarTela();
                            } });
    // The tenth option. Counting from 21 it would be 30, which criarPassoBotoes turns into 201, so
    // the enabling loop over 21..29 leaves it alone.
    finalidades.append({ t("Mais Finalidades..."), [this] { m_paineisAssistente->abrirMaisFinalidades(); } });
    m_paginas->addTab(criarPassoBotoes(t("Finalidade"), finalidades, 21), QStringLiteral("Aba2"));
    m_paginas->addTab(criarPassoBotoes(t("Consumidor final ou revenda"),
                          { { t("Consumidor"),
                                [this] {
                                    Escolhe_Motivo(m_nota, false, true, *m_servicos);
                                    atualizarTela();
                                } },
                              { t("Revender"),
                                  [this] {
                                      Escolhe_Motivo(m_nota, true, true, *m_servicos);
                                      atualizarTela();
                                  } } }),
        QStringLiteral("Aba3"));
    // The presence ends the wizard (the Tag of the pages 3: "Voltar" comes back to this step).
    QList<QPair<QString, std::function<void()>>> presencas;
    // Each value has to equal the option's position, because the buttons are numbered from 41 by
    // position and atualizarTela asks Presenca_Habilitada for n - 40. The third option is button
    // 43 and presence 3 in both places.
    for (const auto& [texto, botao] : { std::pair { "Operação presencial, dentro do estabelecimento", 1 },
             std::pair { "Não presencial, pela internet", 2 }, std::pair { "Não presencial, Teleatendimento", 3 },
             std::pair { "Operação Presencial, fora do estabelecimento", 4 }, std::pair { "Não presencial, Outros", 5 },
             std::pair { "Não se aplica(Nota complementar ou de ajuste)", 6 } })
        presencas.append({ t(texto), [this, botao = botao] {
                              Escolhe_Presenca(m_nota, botao);
                              m_nota.tagPagina = PaginaPasso4;
                              Conclui_Assistente(m_nota, *m_servicos);
                              atualizarTela();
                          } });
    m_paginas->addTab(criarPassoBotoes(t("Indicador de Presença"), presencas, 41), QStringLiteral("Aba4"));
    m_paginas->addTab(criarPassoBotoes(t("Indicador de Inscrição Estadual"),
                          { { t("Contribuinte ICMS"), escolha([](BotoesAssistente& b) { b.indicadorIE = 1; }) },
                              { t("Não Contribuinte"), escolha([](BotoesAssistente& b) { b.indicadorIE = 2; }) },
                              { t("Isento"), escolha([](BotoesAssistente& b) { b.indicadorIE = 3; }) } }),
        QStringLiteral("Aba5"));
    // The note's pages scroll on a screen lower than they need (1366 x 768 with the desktop's panel).
    Adiciona_Pagina_Rolavel(m_paginas, criarCabecalho(), t("Destinatário / Remetente"));
    Adiciona_Pagina_Rolavel(m_paginas, criarItens(), t("Itens"));
    Adiciona_Pagina_Rolavel(m_paginas, criarFechamento(), t("Transportador / Volumes / Fechamento"));
    m_paginas->addTab(criarEnvio(), QString());
    m_paginas->addTab(new QWidget(this), QStringLiteral("Comps. Obsoletos"));
    // Only the tabs of the recipient, items, closing and sending pages stay visible. The wizard
    // steps are reached through m_nota.pagina, not through a tab.
    for (int pagina : { 0, 1, 2, 3, 4, 9 })
        m_paginas->setTabVisible(pagina, false);
    // A tab click never changes the page: only the form's own routines do.
    m_paginas->tabBar()->installEventFilter(this);
    // Done before the connection below, so this first choice of page is not compared with the
    // record.
    m_paginas->setCurrentIndex(PaginaCabecalho);
    // Whatever moved the pages (a tab click let through after a save, Ctrl+Tab), the NF's own page is shown:
    // the screen never shows a page the record is not on.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        // Code that changes the page must set m_nota.pagina first and then refresh; a bare
        // setCurrentIndex is reverted here. The inner call emits the signal again, but then both
        // indexes agree and it stops. The range test keeps an index outside the tabs from reaching
        // the widget.
        if (pagina != m_nota.pagina && m_nota.pagina >= 0 && m_nota.pagina < m_paginas->count())
            m_paginas->setCurrentIndex(m_nota.pagina);
    });
    // Needs m_servicos and receives references to the record and the services, which have to
    // outlive it. It is given two ways back into the screen: a refresh, and the items page's step
    // to the totals.
    m_paineisAssistente = new PaineisFlutuantesNF(
        this, m_nota, *m_servicos, [this] { atualizarTela(); },
        [this] {
            // The button is looked up by name when needed, and clicked so that its own checks run.
            // click() does nothing on a disabled button, and the buttons are disabled while
            // m_paginas is, so the pages have to be enabled again before this callback has an
            // effect.
            if (auto* botao = findChild<QPushButton*>(QStringLiteral("BtnProsseguirParaTotal")))
                botao->click();
        });
}

TF_NF010_Dados_Entra::~TF_NF010_Dados_Entra() = default;

// Builds one wizard step: title, one button per option in list order, then "Voltar". With a
// positive primeiroNumero the buttons get the "numero" property that opcaoDoPasso and
// atualizarTela use to find them: starting at 41, six options become 41 to 46. Without it, the
// arrows find no target on the page.
QWidget* TF_NF010_Dados_Entra::criarPassoBotoes(
    const QString& titulo, const QList<QPair<QString, std::function<void()>>>& botoes, int primeiroNumero)
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(new QLabel(titulo, pagina));
    int numero = primeiroNumero;
    for (const auto& [texto, acao] : botoes) {
        auto* botao = new QPushButton(texto, pagina);
        connect(botao, &QPushButton::clicked, this, acao);
        layout->addWidget(botao);
        // The option's place in the arrow grid ("Mais..." of the purposes is 201).
        if (primeiroNumero > 0)
            botao->setProperty("numero", numero == 30 ? 201 : numero++);
    }
    // Gets no "numero", so the arrow keys do not land on it and the enabling loops of
    // atualizarTela skip it.
    auto* voltar = new QPushButton(QStringLiteral("Voltar"), pagina);
    connect(voltar, &QPushButton::clicked, this, [this] {
        Volta_Passo_Assistente(m_nota);
        atualizarTela();
    });
    layout->addWidget(voltar);
    layout->addStretch();
    return pagina;
}

// Builds the recipient page. The handlers listen to signals that Qt emits for user actions
// (activated, clicked, textEdited, editingFinished) and not for setText or setCurrentIndex, so
// atualizarTela can fill the fields without setting the handlers off. The object names matter too:
// the shortcut keys find buttons by them.
QWidget* TF_NF010_Dados_Entra::criarCabecalho()
{
    auto* pagina = new QWidget(this);
    auto* form = new QFormLayout(pagina);
    m_operacaoEdicao = new QLabel(pagina);
    m_operacaoEdicao->setObjectName(QStringLiteral("Operacao"));
    m_numero = new QLabel(pagina);
    m_numero->setObjectName(QStringLiteral("Nr_NF_Atual"));
    auto* alterarNumero = new QPushButton(QStringLiteral("Alterar"), pagina);
    alterarNumero->setObjectName(QStringLiteral("btnAlterarNumNF"));
    connect(alterarNumero, &QPushButton::clicked, this, [this] {
        Altera_Numero_NF_Pelo_Usuario(m_nota);
        atualizarTela();
    });
    auto* linhaNumero = new QHBoxLayout;
    linhaNumero->addWidget(m_numero);
    linhaNumero->addWidget(alterarNumero);
    form->addRow(m_operacaoEdicao, linhaNumero);
    m_datas = new DatasCabecalhoNF(pagina, form, m_nota);
    m_operacao = new QComboBox(pagina);
    m_operacao->setObjectName(QStringLiteral("CB_Operacao"));
    m_operacao->addItems({ Texto_Operacao(0), Texto_Operacao(1) });
    // Shows the operation held in cab.operacaoIndice; the user does not choose it here. The
    // purpose below works the same way with cab.finalidadeIndice.
    m_operacao->setEnabled(false);
    form->addRow(t("Operação:"), m_operacao);
    m_finalidade = new QComboBox(pagina);
    m_finalidade->setObjectName(QStringLiteral("CB_Finalidade_NFe"));
    for (int i = 0; i < 4; ++i)
        m_finalidade->addItem(Texto_Finalidade_NFe(i));
    m_finalidade->setEnabled(false);
    form->addRow(t("Finalidade:"), m_finalidade);
    m_naturezas = new QComboBox(pagina);
    m_naturezas->setObjectName(QStringLiteral("CB_Natureza_Operacao"));
    // activated matters here: atualizarTela clears and refills this list at each refresh, and
    // currentIndexChanged would overwrite indiceNatureza with the passing values, such as -1 after
    // clear(). When the chosen nature asks for the cheques, the dialog starts from the stored
    // number and its answer replaces it.
    connect(m_naturezas, &QComboBox::activated, this, [this](int indice) {
        m_nota.cab.indiceNatureza = indice;
        if (Natureza_Pede_Cheques_Moradia(m_nota, m_naturezas->itemText(indice)))
            m_nota.cab.numeroCheques = TF_NF220_Cheques_ChequeMoradia::Pede_Cheques(m_nota.cab.numeroCheques, this);
    });
    auto* excluirNatureza = new QPushButton(t("Excluir"), pagina);
    excluirNatureza->setObjectName(QStringLiteral("BtnExcluir_NatOper"));
    excluirNatureza->setToolTip(t("Excluir esta Natureza de Operação"));
    connect(excluirNatureza, &QPushButton::clicked, this, [this] {
        // After a deletion the stored index may point to another nature, so one is selected again
        // by the first item's CFOP, or by an empty CFOP when the NF has no items yet.
        if (Exclui_Natureza_Operacao(m_nota, m_naturezas->currentText()))
            Seleciona_Natureza_Pelo_CFOP(m_nota, m_nota.itens.isEmpty() ? QString() : m_nota.itens.first().CFOP_ITENS);
        atualizarTela();
    });
    auto* linhaNatureza = new QHBoxLayout;
    linhaNatureza->addWidget(m_naturezas, 1);
    linhaNatureza->addWidget(excluirNatureza);
    form->addRow(t("Natureza da Operação:"), linhaNatureza);
    m_chaveReferenciada = new QLineEdit(pagina);
    m_chaveReferenciada->setObjectName(QStringLiteral("C_Chave_NF_Referenciada"));
    // An NF-e access key has 44 digits.
    m_chaveReferenciada->setMaxLength(44);
    // The key has to be in the record before the next refresh, which writes cab.chaveReferenciada
    // over whatever the field shows.
    connect(m_chaveReferenciada, &QLineEdit::editingFinished, this,
        [this] { m_nota.cab.chaveReferenciada = m_chaveReferenciada->text().trimmed(); });
    m_buscaChave = new QPushButton(QStringLiteral("..."), pagina);
    m_buscaChave->setObjectName(QStringLiteral("BtnNF_Referenciada"));
    connect(m_buscaChave, &QPushButton::clicked, this, &TF_NF010_Dados_Entra::lerChaveReferenciada);
    auto* linhaChave = new QHBoxLayout;
    linhaChave->addWidget(m_chaveReferenciada, 1);
    linhaChave->addWidget(m_buscaChave);
    form->addRow(QStringLiteral("Chave Referenciada:"), linhaChave);
    m_crt = new QComboBox(pagina);
    m_crt->setObjectName(QStringLiteral("cb_CRT"));
    m_crt->addItems({ t("1 - Simples Nacional"), t("2 - Simples Nacional - excesso de sublimite da receita bruta"),
        t("3 - Regime Normal") });
    // Locked until "<--Habilitar" is clicked, and locked again after a choice, so the tax regime
    // is not changed by accident. Altera_CRT gets the whole text of the option, not just its
    // number.
    m_crt->setEnabled(false);
    connect(m_crt, &QComboBox::activated, this, [this](int) {
        Altera_CRT(m_nota, m_crt->currentText());
        m_crt->setEnabled(false);
        atualizarTela();
    });
    auto* habilitarCRT = new QPushButton(QStringLiteral("<--Habilitar"), pagina);
    connect(habilitarCRT, &QPushButton::clicked, this, [this] {
        m_crt->setEnabled(true);
        m_crt->setFocus();
    });
    auto* linhaCRT = new QHBoxLayout;
    linhaCRT->addWidget(m_crt);
    linhaCRT->addWidget(habilitarCRT);
    form->addRow(QStringLiteral("CRT:"), linhaCRT);
    m_cliente = new QLineEdit(pagina);
    m_cliente->setObjectName(QStringLiteral("C_CodigoCli"));
    m_nomeCliente = new QLineEdit(pagina);
    m_nomeCliente->setObjectName(QStringLiteral("C_NomeCli"));
    // The typed code goes into the record before Codigo_Cliente_Saida works on it; the refresh
    // then shows what the record holds, the name and the document included.
    connect(m_cliente, &QLineEdit::editingFinished, this, [this] {
        m_nota.cab.codigoCliente = m_cliente->text().trimmed();
        Codigo_Cliente_Saida(m_nota);
        atualizarTela();
    });
    m_cnpjCpf = new QLineEdit(pagina);
    m_cnpjCpf->setObjectName(QStringLiteral("C_CNPJ_CPF"));
    // Runs at each typed change. A refresh rewrites the whole screen, so it is done only when the
    // client's code or name differs from before, and ordinary typing goes on undisturbed.
    connect(m_cnpjCpf, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString antes = m_nota.cab.codigoCliente + m_nota.cab.nomeCliente;
        CNPJ_CPF_Digitado(m_nota, texto);
        if (m_nota.cab.codigoCliente + m_nota.cab.nomeCliente != antes) // a client was found: show it
            atualizarTela();
    });
    // A false answer sends the cursor back to the field; the screen is refreshed in both cases.
    connect(m_cnpjCpf, &QLineEdit::editingFinished, this, [this] {
        if (!CNPJ_CPF_Saida(m_nota))
            m_cnpjCpf->setFocus();
        atualizarTela();
    });
    m_inscEst = new QLineEdit(pagina);
    m_inscEst->setObjectName(QStringLiteral("C_InscEstRg"));
    m_inscEst->installEventFilter(this);
    m_isentoIE = new QCheckBox(QStringLiteral("Isento de IE"), pagina);
    m_isentoIE->setObjectName(QStringLiteral("cbIsentoIE"));
    // The two fields are copied to the record first because the core works on the record, and the
    // refresh at the end would otherwise replace text that was typed but not yet stored.
    connect(m_isentoIE, &QCheckBox::clicked, this, [this](bool isento) {
        m_nota.cab.cnpjCpf = m_cnpjCpf->text().trimmed();
        m_nota.cab.inscEstRg = m_inscEst->text().trimmed();
        Isento_IE_Clicado(m_nota, isento);
        m_inscEst->setEnabled(!isento);
        atualizarTela();
    });
    // The last argument tells the core which moment this is: false while typing, true when the
    // field is left. Only leaving it refreshes the screen, so the text and cursor stay put during
    // typing.
    connect(m_inscEst, &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_nota.cab.inscEstRg = texto;
        InscEst_Alterada(m_nota, m_nota.botoes.motivo == MotivoAssistente::Consumo, false);
    });
    connect(m_inscEst, &QLineEdit::editingFinished, this, [this] {
        InscEst_Alterada(m_nota, m_nota.botoes.motivo == MotivoAssistente::Consumo, true);
        atualizarTela();
    });
    connect(m_nomeCliente, &QLineEdit::editingFinished, this,
        [this] { m_nota.cab.nomeCliente = m_nomeCliente->text().trimmed(); });
    form->addRow(t("Cliente:"), m_cliente);
    form->addRow(t("Nome:"), m_nomeCliente);
    form->addRow(QStringLiteral("CNPJ/CPF:"), m_cnpjCpf);
    auto* linhaIE = new QHBoxLayout;
    linhaIE->addWidget(m_inscEst);
    linhaIE->addWidget(m_isentoIE);
    form->addRow(t("Insc. Estadual:"), linhaIE);
    m_endereco = new EnderecoDestinatarioNF(pagina, form, m_nota, [this] { atualizarTela(); });
    auto* botoes = new QHBoxLayout;
    auto* wizard = new QPushButton(QStringLiteral("Voltar ESC"), pagina);
    connect(wizard, &QPushButton::clicked, this, [this] {
        Volta_Para_Assistente(m_nota);
        atualizarTela();
    });
    auto* prosseguir = new QPushButton(QStringLiteral("Prosseguir"), pagina);
    prosseguir->setObjectName(QStringLiteral("ProsseguirParaItens"));
    // The refresh comes before the file dialog: the dialog is modal, and the screen behind it
    // should already show the page and fields the core decided on.
    connect(prosseguir, &QPushButton::clicked, this, [this] {
        const ResultadoProsseguir r = ProsseguirParaItensClick(m_nota, *m_servicos);
        atualizarTela();
        if (r == ResultadoProsseguir::PedirChaveReferenciada)
            lerChaveReferenciada();
    });
    auto* nova = new QPushButton(QStringLiteral("N&ova NF"), pagina);
    nova->setObjectName(QStringLiteral("BtnNovaVenda"));
    connect(nova, &QPushButton::clicked, this, [this] {
        Nova_NF(m_nota, *m_servicos);
        atualizarTela();
    });
    auto* fechar = new QPushButton(QStringLiteral("Fechar F9"), pagina);
    // Two checks stand before the window goes: this one for the current page, then
    // Confirma_Fechar_Form in closeEvent, which can still refuse.
    connect(fechar, &QPushButton::clicked, this, [this] {
        if (Pode_Fechar_Pela_Pagina(m_nota))
            close();
    });
    auto* recuperar = new QPushButton(QStringLiteral("Recuperar Pedido"), pagina);
    recuperar->setObjectName(QStringLiteral("BtnRecuperarPed"));
    connect(recuperar, &QPushButton::clicked, this, [this] {
        BtnRecuperarPedClick(m_nota, *m_servicos);
        atualizarTela();
    });
    // The NF manager: its answer (an operation on a stored NF) is carried out here.
    auto* gerenciador = new QPushButton(QStringLiteral("Gerenciador NF"), pagina);
    gerenciador->setObjectName(QStringLiteral("BtnGerenciadorNFs"));
    connect(gerenciador, &QPushButton::clicked, this, [this] {
        // paginaEnvio() can be null, while the operation needs a reference to a sending state. In
        // that case it works on an empty local one, whose contents end with this handler.
        const RespostaGerenciador resposta = Le_Resposta_Gerenciador(m_servicos->gerenciadorNF(m_nota));
        EnvioNF semPagina;
        EnvioNF* envio = m_servicos->paginaEnvio();
        Executa_Operacao_Gerenciador(m_nota, envio ? *envio : semPagina, *m_servicos, resposta);
        atualizarTela();
    });
    for (QPushButton* b : { wizard, prosseguir, nova, recuperar, gerenciador, fechar })
        botoes->addWidget(b);
    form->addRow(botoes);
    auto* outras = new QComboBox(pagina);
    outras->setObjectName(QStringLiteral("CB_OutrasFuncoes"));
    outras->setPlaceholderText(QStringLiteral("Outras funções"));
    // The chosen text is read by index before anything else, since atualizarTela may refill the
    // list. Setting the index to -1 brings the placeholder back. Opening a folder hands over to
    // the desktop, so the window is raised and activated again at the end.
    connect(outras, &QComboBox::activated, this, [this, outras](int indice) {
        Outras_Funcoes_NF(m_nota, *m_servicos, outras->itemText(indice), [](const QString& pasta) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(plataforma::caminhoLocal(pasta)));
        });
        outras->setCurrentIndex(-1);
        atualizarTela();
        raise();
        activateWindow();
    });
    m_outrasFuncoes = outras;
    form->addRow(t("Outras funções:"), outras);
    return pagina;
}

// Builds the items page: an editor line, the tax editor and the grid. The typed quantity and price
// stay in their widgets until gravarItem, so the base dialogs read them from the fields; the CFOP
// and the taxes are also moved to m_nota.editor earlier, when a step needs them.
QWidget* TF_NF010_Dados_Entra::criarItens()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    auto* editor = new QHBoxLayout;
    m_codigoItem = new QLineEdit(pagina);
    m_codigoItem->setObjectName(QStringLiteral("C_Codigo_Item"));
    m_codigoItem->setMinimumWidth(110); // a whole product code ("000000002.75") stays readable
    m_quantidade = new QLineEdit(pagina);
    m_quantidade->setObjectName(QStringLiteral("C_Quantidade_Item"));
    m_quantidade->setMaxLength(15);
    m_valorUnitario = new QLineEdit(pagina);
    m_valorUnitario->setObjectName(QStringLiteral("C_Valor_Unitario_Item"));
    m_cfopItem = new QLineEdit(pagina);
    m_cfopItem->setObjectName(QStringLiteral("C_CFOP_Item"));
    for (auto [campo, largura] :
        { std::pair { m_quantidade, 70 }, std::pair { m_valorUnitario, 90 }, std::pair { m_cfopItem, 60 } })
        campo->setMinimumWidth(largura);
    // A code that is not registered opens the product look-up, and the value codigo holds
    // afterwards goes back to the field. When the product loads, the quantity starts at 1 and the
    // price is shown with 2 places; when it does not, the other fields stay as they were.
    connect(m_codigoItem, &QLineEdit::editingFinished, this, [this] {
        QString codigo = m_codigoItem->text().trimmed().toUpper();
        if (!codigo.isEmpty() && !Produto_Cadastrado(codigo)) {
            Consulta_Produto(codigo);
            m_codigoItem->setText(codigo);
        }
        ProdutoEntrada produto;
        if (Carrega_Dados_Produto(m_nota, codigo, produto)) {
            m_quantidade->setText(QStringLiteral("1"));
            m_valorUnitario->setText(textoDecimal(produto.preco, 2));
            // Has to run before the next two lines: they show the CFOP and the taxes from
            // m_nota.editor, which this call prepares for the product.
            Prepara_Editor_Do_Produto(m_nota, produto);
            m_cfopItem->setText(m_nota.editor.cfop);
            m_tributosItem->carregar();
        }
    });
    // Leaving the CFOP: the register's code, and its priority ICMS taxation on the item's rate.
    connect(m_cfopItem, &QLineEdit::editingFinished, this, [this] {
        if (m_nota.editor.codigo.trimmed().isEmpty())
            return;
        // The tax fields and the CFOP go into the record before Sai_CFOP_Item works on it. Without
        // this, the carregar that follows a true answer would show older values over what the user
        // had typed.
        m_tributosItem->salvar();
        m_nota.editor.cfop = m_cfopItem->text().trimmed();
        if (Sai_CFOP_Item(m_nota)) {
            m_cfopItem->setText(m_nota.editor.cfop);
            m_tributosItem->carregar();
        }
    });
    // The field gets the normalised text back. When the core asks to keep the focus, the text is
    // also selected, so the next key replaces it. The unit price below does the same without the
    // selection.
    connect(m_quantidade, &QLineEdit::editingFinished, this, [this] {
        const CampoNormalizado r = Normaliza_Quantidade(m_quantidade->text());
        m_quantidade->setText(r.texto);
        if (r.manterFoco) {
            m_quantidade->setFocus();
            m_quantidade->selectAll();
        }
    });
    connect(m_valorUnitario, &QLineEdit::editingFinished, this, [this] {
        const CampoNormalizado r = Normaliza_Valor_Unitario(m_valorUnitario->text());
        m_valorUnitario->setText(r.texto);
        if (r.manterFoco)
            m_valorUnitario->setFocus();
    });
    for (auto [rotulo, campo] : { std::pair { t("Código:"), m_codigoItem }, std::pair { t("Qtde:"), m_quantidade },
             std::pair { t("Vr Unit.:"), m_valorUnitario }, std::pair { QStringLiteral("CFOP:"), m_cfopItem } }) {
        editor->addWidget(new QLabel(rotulo, pagina));
        editor->addWidget(campo);
    }
    auto* grava = new QPushButton(t("Grava Ítem"), pagina);
    grava->setObjectName(QStringLiteral("BtnGravaItem"));
    connect(grava, &QPushButton::clicked, this, &TF_NF010_Dados_Entra::gravarItem);
    auto* exclui = new QPushButton(t("Excluir"), pagina);
    exclui->setObjectName(QStringLiteral("Btn_ExcluirItem"));
    connect(exclui, &QPushButton::clicked, this, &TF_NF010_Dados_Entra::excluirItem);
    auto* codigoBarras = new QPushButton(QStringLiteral("Cod. Barras"), pagina);
    codigoBarras->setObjectName(QStringLiteral("BtnCodigoBarras"));
    codigoBarras->setToolTip(QStringLiteral("Alt + B"));
    // The point (width, 0) of the button, mapped to the screen, is its top right corner, and the
    // reading window gets it as its position. The reader is passed as a function, so the core
    // decides when to ask for a code. The refresh comes before the focus returns to the code
    // field, ready for typing.
    connect(codigoBarras, &QPushButton::clicked, this, [this, codigoBarras] {
        const QPoint canto = codigoBarras->mapToGlobal(QPoint(codigoBarras->width(), 0));
        Leitura_Codigo_Barras(
            m_nota, [&] { return Le_Codigo_Barras(QStringLiteral("Consultar"), true, canto.x(), canto.y()); });
        atualizarTela();
        m_codigoItem->setFocus();
    });
    // The item's bases, for an item with a product (the save step stores them).
    auto* basePis = new QPushButton(QStringLiteral("BC Pis/Cofins"), pagina);
    basePis->setObjectName(QStringLiteral("BtnBCPisCofins"));
    connect(basePis, &QPushButton::clicked, this, [this] {
        if (m_codigoItem->text().trimmed().isEmpty())
            return;
        // The starting bases use the total of the quantity and price now in the fields, as the
        // item may not be saved yet. The results reach the record only on OK, but the zeroing
        // callback acts on the note at the moment the dialog calls it.
        TF_NF010_Dados_Entra_PisCofins dialogo(
            Bases_PisCofins_Iniciais(m_nota,
                Valor_Total_Item(StrToFloatLocal(m_quantidade->text()), StrToFloatLocal(m_valorUnitario->text()))),
            [this] { Zera_Base_PisCofins(m_nota); }, this);
        if (dialogo.exec() != QDialog::Accepted)
            return;
        m_nota.editor.bcPis = dialogo.bases().pis;
        m_nota.editor.bcCofins = dialogo.bases().cofins;
    });
    // The item's CST/CSOSN chosen for its CFOP (BtnAlterarCSOSN, or the CST look-up).
    auto* codigoICMS = new QPushButton(QStringLiteral("CST/CSOSN"), pagina);
    codigoICMS->setObjectName(QStringLiteral("BtnAlterarCSOSN"));
    // Stores the tax fields and the CFOP first, because the panel chooses for the CFOP in the
    // record. With no product there is nothing to choose for, and the click ends quietly.
    connect(codigoICMS, &QPushButton::clicked, this, [this] {
        m_tributosItem->salvar();
        m_nota.editor.cfop = m_cfopItem->text().trimmed();
        if (m_nota.editor.codigo.trimmed().isEmpty())
            return;
        // A CFOP is written here with its point, so "5.102" has the 5 characters expected, while
        // "5102" or an empty field brings the message and returns the focus to the CFOP.
        if (m_nota.editor.cfop.size() != 5) {
            ExibeMsg(QString::fromUtf8("Informe o CFOP antes de prosseguir com o CSOSN."), QStringLiteral("CSOSN"),
                MsgInformacao);
            m_cfopItem->setFocus();
            return;
        }
        // Returns without waiting for the choice. The callback runs after the panel's OK and shows
        // the new code in the tax editor.
        m_paineisAssistente->abrirEscolhaDoItem([this] { m_tributosItem->carregar(); });
    });
    editor->addWidget(codigoICMS);
    auto* baseICMS = new QPushButton(QStringLiteral("BC ICMS"), pagina);
    baseICMS->setObjectName(QStringLiteral("BtnBCICMS"));
    // Same pattern as the PIS/COFINS button: the total comes from the fields, and the base is
    // stored only when the dialog is accepted.
    connect(baseICMS, &QPushButton::clicked, this, [this] {
        if (m_codigoItem->text().trimmed().isEmpty())
            return;
        TF_NF010_Dados_Entra_BC_ICMS dialogo(
            Base_ICMS_Inicial(m_nota,
                Valor_Total_Item(StrToFloatLocal(m_quantidade->text()), StrToFloatLocal(m_valorUnitario->text()))),
            this);
        if (dialogo.exec() == QDialog::Accepted)
            m_nota.editor.baseICMS = dialogo.base();
    });
    editor->addWidget(grava);
    editor->addWidget(basePis);
    editor->addWidget(baseICMS);
    editor->addWidget(exclui);
    editor->addWidget(codigoBarras);
    layout->addLayout(editor);
    m_tributosItem = new EditorTributosItemNF(m_nota, pagina);
    layout->addWidget(m_tributosItem);
    // The nine columns have to match both the labels below and the list of values in
    // atualizarTela, by position. Rows follow the order of m_nota.itens, which excluirItem relies
    // on.
    m_itens = new QTableWidget(0, 9, pagina);
    m_itens->setObjectName(QStringLiteral("C_Itens"));
    m_itens->setHorizontalHeaderLabels(
        { QStringLiteral("Seq."), t("Código"), QStringLiteral("Nome"), QStringLiteral("Unid."), QStringLiteral("Qtde"),
            QStringLiteral("Vr Unit."), QStringLiteral("Vr Total"), QStringLiteral("%ICMS"), QStringLiteral("CFOP") });
    m_itens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_itens->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_itens);
    auto* botoes = new QHBoxLayout;
    auto* voltar = new QPushButton(QStringLiteral("Voltar ESC"), pagina);
    connect(voltar, &QPushButton::clicked, this, [this] {
        // The page changes only when Considera_Edicao_Item answers false; a true answer keeps the
        // user on the items.
        if (!Considera_Edicao_Item(m_nota))
            Muda_Pagina(m_nota, PaginaCabecalho);
        atualizarTela();
    });
    auto* prosseguir = new QPushButton(QStringLiteral("Prosseguir F12"), pagina);
    prosseguir->setObjectName(QStringLiteral("BtnProsseguirParaTotal"));
    connect(prosseguir, &QPushButton::clicked, this, [this] {
        // Ignores a click, or the F12 that ends in this click, while another operation on the NF
        // is under way.
        if (m_nota.bOcupado)
            return;
        // A refusal comes in two forms. With paineis.painelAberto set, the NF waits for the
        // nature's confirmation and that panel opens; otherwise the refresh is enough. When the
        // items are accepted, the refresh shows the page the record is now on.
        if (!m_servicos->validarItens(m_nota) && m_nota.paineis.painelAberto)
            m_paineisAssistente->abrirConfirmaNatureza();
        atualizarTela();
    });
    botoes->addWidget(voltar);
    botoes->addWidget(prosseguir);
    layout->addLayout(botoes);
    return pagina;
}

// The closing page gets its save action and refresh as functions, so it needs no knowledge of this
// form. The current date is read at each save, not when the page is built, so a window left open
// past midnight uses the new day.
QWidget* TF_NF010_Dados_Entra::criarFechamento()
{
    m_fechamento = new FechamentoPaginaNF(
        this, m_nota,
        [this] {
            BtnGravarClick(m_nota, *m_servicos, plataforma::hoje());
            atualizarTela();
        },
        [this] { atualizarTela(); });
    return m_fechamento;
}

// Builds the sending page: step statuses, progress text, the six step buttons and the final
// actions. The two texts are only written by atualizarTela, from the state that paginaEnvio
// returns.
QWidget* TF_NF010_Dados_Entra::criarEnvio()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    m_passos = new QLabel(pagina);
    m_passos->setObjectName(QStringLiteral("Lb_Passos"));
    layout->addWidget(m_passos);
    m_andamento = new QPlainTextEdit(pagina);
    m_andamento->setObjectName(QStringLiteral("M_Andamento_Envio"));
    m_andamento->setReadOnly(true);
    layout->addWidget(m_andamento);
    // Every button acts on the NF the page shows, through the send page's state of the services.
    const auto acao = [this](auto fazer) {
        return [this, fazer] {
            if (EnvioNF* envio = m_servicos->paginaEnvio())
                fazer(*envio);
            atualizarTela();
        };
    };
    auto* passos = new QHBoxLayout;
    // The loop value is copied into each handler, so every button keeps its own number. Steps
    // count from 1 here, while statusPassos counts from 0: Passo-1 is its first entry.
    for (int passo = 1; passo <= 6; ++passo) {
        auto* botao = new QPushButton(QStringLiteral("Passo-%1").arg(passo), pagina);
        connect(botao, &QPushButton::clicked, this,
            acao([this, passo](EnvioNF& envio) { Repete_Passo_EnvioNF(envio, passo, m_servicos->passosEmissao()); }));
        passos->addWidget(botao);
    }
    layout->addLayout(passos);
    auto* botoes = new QHBoxLayout;
    auto* cancelar = new QCheckBox(t("Cancelar tentativas de envio desta NF-e"), pagina);
    cancelar->setObjectName(QStringLiteral("CB_Cancelar_Tentativas"));
    // The new tick is stored in the sending state before the core handles the click, since the
    // core gets that state and not the checkbox.
    connect(cancelar, &QCheckBox::clicked, this, acao([cancelar](EnvioNF& envio) {
        envio.cancelarTentativas = cancelar->isChecked();
        Cancelar_Tentativas_Click(envio, plataforma::agora());
    }));
    botoes->addWidget(cancelar);
    // Captures the local variables by reference, so it may be used only inside this method. The
    // action itself is moved into the connection and lives on with the button.
    const auto botao = [&](const QString& nome, const QString& texto, std::function<void()> fazer) {
        auto* b = new QPushButton(texto, pagina);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, std::move(fazer));
        botoes->addWidget(b);
    };
    // The log is created for this resend alone, under the NF's number and table key, and ends with
    // the click.
    botao(QStringLiteral("BtnRepetir_EnviarNFe"), QStringLiteral("Reen&viar"), acao([this](EnvioNF& envio) {
        LogGravacaoNFe log(envio.numeroNF, envio.chaveTabela, Log_Gravacao_NFe_Ligado());
        Reenvia_NFe(envio, m_servicos->passosEmissao(), log);
    }));
    botao(QStringLiteral("BtnNfeReimprimir_Direto"), QStringLiteral("&Imprimir"),
        acao([this](EnvioNF& envio) { Reimprime_NFe(envio, m_servicos->passosEmissao()); }));
    // Leaves the finished sending by preparing a new NF, the same routine the FecharEnvio key
    // runs. atualizarTela finds this button by name and disables it while the sending is waiting.
    botao(QStringLiteral("BtFecharMensagensRecebidasWS"), QStringLiteral("&OK - F12/ESC"), [this] {
        PreparaParaNovaNF(m_nota, *m_servicos);
        atualizarTela();
    });
    layout->addLayout(botoes);
    return pagina;
}

// Keyboard use of the purpose and presence steps. Enter clicks the focused option and an arrow
// moves the focus in the grid; true means the key was used up. On other pages, and for other keys,
// it returns false and the key goes on to the next handler in teclasProprias.
bool TF_NF010_Dados_Entra::opcaoDoPasso(QKeyEvent* evento)
{
    if (m_nota.pagina != PaginaPasso2 && m_nota.pagina != PaginaPasso4)
        return false;
    auto* atual = qobject_cast<QPushButton*>(focusWidget());
    // No focus, or focus on something without the property such as "Voltar", gives 0. Enter then
    // falls through, and an arrow goes to the step's first option, 21 or 41.
    const int numero = atual ? atual->property("numero").toInt() : 0;
    const int k = evento->key();
    if (numero > 0 && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        atual->click();
        return true;
    }
    // Qt numbers the arrows consecutively as left, up, right, down, so one range test covers the
    // four.
    if (k < Qt::Key_Left || k > Qt::Key_Down)
        return false;
    // Held by a panel: the arrows do nothing (not even the buttons' own focus moves).
    if (!Setas_Liberadas(m_nota))
        return true;
    QWidget* passo = m_paginas->widget(m_nota.pagina);
    // Converts to the Windows virtual key codes, which have the same order from 37: left 37, up
    // 38, right 39, down 40. For the right arrow, k - Key_Left is 2, giving 39.
    const int virtual_ = 37 + (k - Qt::Key_Left);
    const int destino = numero == 0     ? (m_nota.pagina == PaginaPasso2 ? 21 : 41)
        : m_nota.pagina == PaginaPasso2 ? Navega_Finalidade(numero, virtual_)
                                        : Navega_Presenca(numero, virtual_);
    // The focus moves only to an enabled button with the target number. If that option is disabled
    // for the answers so far the focus stays, and the arrow still counts as used.
    for (QPushButton* b : passo->findChildren<QPushButton*>())
        if (b->property("numero").toInt() == destino && b->isEnabled()) {
            b->setFocus();
            break;
        }
    return true;
}

// The core chooses the next page from the answers in the record; the screen follows only through
// the refresh. Callers store their answer first.
void TF_NF010_Dados_Entra::avancar()
{
    Avanca_Passo_Assistente(m_nota, *m_servicos);
    atualizarTela();
}

// Moves the editor line and the taxes into m_nota.editor and asks the services to save the item.
// Quantity and price go as typed text; turning them into numbers is left to the save.
void TF_NF010_Dados_Entra::gravarItem()
{
    // The editor's fields into the record; the item save checks and writes the row.
    EditorItemNF& e = m_nota.editor;
    e.codigo = m_codigoItem->text().trimmed().toUpper();
    e.quantidade = m_quantidade->text();
    e.valorUnitario = m_valorUnitario->text();
    e.cfop = m_cfopItem->text().trimmed();
    m_tributosItem->salvar();
    // On a refusal the fields keep what was typed, so the user can correct it and save again.
    if (!m_servicos->gravarItem(m_nota))
        return;
    // Ready for the next item, as after PreparaParaNovoItem.
    for (QLineEdit* campo : { m_codigoItem, m_quantidade, m_valorUnitario, m_cfopItem })
        campo->clear();
    m_tributosItem->cobrir(true);
    atualizarTela();
    // Last, because the refresh may change the page or its enabled state; the cursor ends in the
    // code field for the next item.
    m_codigoItem->setFocus();
}

// The grid row is used directly as the item's index, which works because atualizarTela fills the
// rows in the order of m_nota.itens. Without a current row the core receives -1.
void TF_NF010_Dados_Entra::excluirItem()
{
    Exclui_Item(m_nota, m_itens->currentRow());
    atualizarTela();
}

// Lets the user pick the XML of the referenced NF-e and takes its key. It serves the "..." button
// and also "Prosseguir" when the core asks for the key. Cancelling keeps the current key and puts
// the cursor in its field.
void TF_NF010_Dados_Entra::lerChaveReferenciada()
{
    // An exit refers to a supplier's NF-e; an entry to one of ours.
    const QString pasta = m_nota.cab.operacaoIndice == 1
        ? QDir(sessao().sPastaSistema).filePath(QStringLiteral("XmlFornecedor"))
        : pastasFiscais().sPastaXmlNFe;
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Selecione a NFe"), pasta,
        QStringLiteral("Arquivos NFE (*-nfe.XML);;Arquivos XML (*.XML);;Todos os Arquivos (*.*)"));
    if (arquivo.isEmpty()) {
        m_chaveReferenciada->setFocus();
        return;
    }
    // While the flag is set, the items page's "Prosseguir" ignores clicks and the sending page's
    // closing key is not allowed. It is cleared before the refresh.
    m_nota.bOcupado = true;
    m_nota.cab.chaveReferenciada = Chave_NFe_Do_Arquivo(arquivo);
    m_nota.bOcupado = false;
    atualizarTela();
}

// Copies the record to the widgets, never the other way round, and is called after nearly every
// action. The order counts: the tests for entering a page compare the record with the tab still
// showing, so they come before the page changes, and the totals come after the grid and the
// fields.
void TF_NF010_Dados_Entra::atualizarTela()
{
    // The options each step offers for the answers so far.
    for (QPushButton* b : m_paginas->widget(PaginaPasso4)->findChildren<QPushButton*>())
        if (const int n = b->property("numero").toInt(); n > 0)
            b->setEnabled(Presenca_Habilitada(m_nota, n - 40));
    // A button without the property reads as 0 and "Mais Finalidades..." has 201, so both fall
    // outside the test and keep their state. Button 22 asks about Devolucao.
    for (QPushButton* b : m_paginas->widget(PaginaPasso2)->findChildren<QPushButton*>())
        if (const int n = b->property("numero").toInt(); n > 20 && n < 30)
            b->setEnabled(Finalidade_Habilitada(m_nota, finalidadeDoNumero(n)));
    // Showing the recipient page prepares the NF's complementary information.
    if (m_nota.pagina == PaginaCabecalho && m_paginas->currentIndex() != PaginaCabecalho)
        Prepara_Informacoes_Complementares(m_nota);
    // Taken before the next line moves the tab; afterwards both indexes would be equal and the
    // arrival could no longer be seen. It makes entrar run once on arrival and not at every
    // refresh of the closing page.
    const bool entraNoFechamento = m_nota.pagina == PaginaFechamento && m_paginas->currentIndex() != PaginaFechamento;
    m_paginas->setCurrentIndex(m_nota.pagina);
    // Blocks the pages as a whole while a floating panel waits for its answer.
    m_paginas->setEnabled(!m_nota.paineis.painelAberto);
    m_numero->setText(m_nota.cab.legendaNumero);
    m_datas->mostrar(m_nota.cab);
    m_operacaoEdicao->setText(m_nota.cab.modoEdicao);
    m_operacao->setCurrentIndex(m_nota.cab.operacaoIndice);
    m_finalidade->setCurrentIndex(m_nota.cab.finalidadeIndice);
    // The regimes are "1" to "3" and the list counts from 0, so "3" selects index 2. An empty text
    // converts to 0 and gives -1, no selection.
    m_crt->setCurrentIndex(m_nota.cab.crt.toInt() - 1);
    if (m_outrasFuncoes->count() != m_nota.cab.outrasFuncoes.size()) {
        m_outrasFuncoes->clear();
        m_outrasFuncoes->addItems(m_nota.cab.outrasFuncoes);
        m_outrasFuncoes->setCurrentIndex(-1);
    }
    m_naturezas->clear();
    m_naturezas->addItems(m_nota.cab.naturezas);
    m_naturezas->setCurrentIndex(m_nota.cab.indiceNatureza);
    m_chaveReferenciada->setText(m_nota.cab.chaveReferenciada);
    m_chaveReferenciada->setVisible(m_nota.cab.chaveReferenciadaVisivel);
    m_buscaChave->setVisible(m_nota.cab.chaveReferenciadaVisivel);
    m_cliente->setText(m_nota.cab.codigoCliente);
    m_nomeCliente->setText(m_nota.cab.nomeCliente);
    m_cnpjCpf->setText(m_nota.cab.cnpjCpf);
    m_inscEst->setText(m_nota.cab.inscEstRg);
    m_endereco->mostrar(m_nota.cab);
    m_isentoIE->setChecked(m_nota.cab.isentoIE);
    // Sets the row count first, as setItem needs an existing row. The table owns the new cells and
    // deletes the ones they replace.
    m_itens->setRowCount(int(m_nota.itens.size()));
    for (int r = 0; r < m_nota.itens.size(); ++r) {
        const ItemNF& i = m_nota.itens.at(r);
        // One text per column, in the order of the grid's labels: ORDEM 7 shows as "007", a
        // quantity of 2 as "2,0000" and a total of 10.5 as "10,50".
        const QStringList valores { QString::number(i.ORDEM).rightJustified(3, QLatin1Char('0')), i.CODIGO, i.NOME,
            i.UNIDADE, textoDecimal(i.QTDE, 4), textoDecimal(i.VALOR_UNITARIO, 4), textoDecimal(i.VALOR_TOTAL, 2),
            textoDecimal(i.ALIQUOTA_ICMS, 2), i.CFOP_ITENS };
        for (int c = 0; c < valores.size(); ++c)
            m_itens->setItem(r, c, new QTableWidgetItem(valores.at(c)));
    }
    // Without a sending state the page keeps its last texts. The steps are numbered from 1 for
    // display, so entry 0 of statusPassos appears as "Passo-1".
    if (const EnvioNF* envio = m_servicos->paginaEnvio()) {
        m_andamento->setPlainText(envio->andamento.join(QLatin1Char('\n')));
        QStringList passos;
        for (int passo = 0; passo < envio->statusPassos.size(); ++passo)
            passos << QStringLiteral("Passo-%1: %2").arg(passo + 1).arg(envio->statusPassos.at(passo));
        if (auto* ok = findChild<QPushButton*>(QStringLiteral("BtFecharMensagensRecebidasWS")))
            ok->setEnabled(!envio->aguardando);
        m_passos->setText(QStringLiteral("NF NR..........: ") + envio->numeroNF + QStringLiteral("   STATUS DA NF...: ")
            + envio->status + QStringLiteral("\n") + passos.join(QStringLiteral("   ")));
    }
    // The taxes are calculated at each refresh, on whichever page, because the total is shown
    // below. The closing is calculated only on its own page and after the taxes; mostrar then
    // shows the results, and entrar runs last on a page already filled.
    const QString totalICMS = textoDecimal(CalculaImpostosNF(m_nota), 2);
    if (m_nota.pagina == PaginaFechamento)
        CalculaFechamentoFormNF(m_nota, plataforma::hoje());
    m_fechamento->mostrar(totalICMS);
    if (entraNoFechamento)
        m_fechamento->entrar();
}

// Loads the orders marked in the document selection into this NF and tells the caller whether it
// worked. On success the wizard's answers are brought into line with the loaded NF and the
// recipient page opens; on failure the page is not changed here. The screen is refreshed either
// way.
bool TF_NF010_Dados_Entra::recuperarPedidosMarcados(const QString& chave, const QString& numero)
{
    const bool carregou
        = Recuperar_Pedidos_Marcados(m_nota, *m_servicos, chave, numero, escolhaDocumento().aChavesMarcadas);
    if (carregou) {
        Sincroniza_Assistente_Com_NF(m_nota);
        Muda_Pagina(m_nota, PaginaCabecalho);
    }
    atualizarTela();
    return carregou;
}

// Prepares the window at its first show. Qt sends further show events, for example after
// minimising, and the m_preparada test keeps those from starting a new NF over the one being
// typed.
void TF_NF010_Dados_Entra::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    if (m_preparada)
        return;
    // Set before the checks, so a show event arriving while one of them displays a message does
    // not prepare the form twice.
    m_preparada = true;
    m_nota.bOcupado = false;
    if (!Pode_Abrir_Form(m_nota)) {
        // The close is queued with a zero timer so that it runs after this show event has
        // finished, not in the middle of it.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    Marca_Conversao_Inf_Comp();
    // The new NF comes first, then the operation list is loaded into it, and the refresh shows
    // both.
    PreparaParaNovaNF(m_nota, *m_servicos);
    Carrega_CB_Operacao(m_nota);
    atualizarTela();
}

// Ignoring the event keeps the window open with its NF. The return callback runs only after the
// close is confirmed, and only when the window was opened with an origin, which it receives as its
// argument.
void TF_NF010_Dados_Entra::closeEvent(QCloseEvent* evento)
{
    if (!Confirma_Fechar_Form(m_nota)) {
        evento->ignore();
        return;
    }
    FormularioBase::closeEvent(evento);
    if (!m_origemChamada.isEmpty() && retornoAoFechar())
        retornoAoFechar()(m_origemChamada);
}

bool TF_NF010_Dados_Entra::eventFilter(QObject* objeto, QEvent* evento)
{
    // The state registration takes digits only (and the editing keys).
    if (objeto == m_inscEst && evento->type() == QEvent::KeyPress) {
        // Keys that produce no text, such as the arrows, pass through. For one character,
        // returning true swallows the key when the core does not accept it, so the field never
        // sees it.
        const QString texto = static_cast<QKeyEvent*>(evento)->text();
        return texto.size() == 1 && !Tecla_IE_Aceita(texto.at(0));
    }
    // The wheel is included because scrolling over a tab bar also changes the tab. A click the
    // core lets through still ends on the record's page, through the currentChanged handler in the
    // constructor.
    if (objeto == m_paginas->tabBar()
        && (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick
            || evento->type() == QEvent::Wheel))
        return !Permite_Troca_Pagina(m_nota);
    return FormularioBase::eventFilter(objeto, evento);
}

// Gives each key to one taker: an open panel first, then the wizard's options, the tax editor, and
// last the shortcuts of the current page. The order matters, since Enter and Esc mean something in
// several of these places. True means the key was used.
bool TF_NF010_Dados_Entra::teclasProprias(QKeyEvent* evento)
{
    if (m_paineisAssistente->tecla(evento))
        return true;
    if (opcaoDoPasso(evento))
        return true;
    if (m_tributosItem->tecla(evento))
        return true;
    // Shortcuts go through the button's click, so they run the same checks and refresh as the
    // mouse. A disabled or absent button makes the key do nothing.
    const auto clicar = [this](const char* nome) {
        if (auto* botao = findChild<QPushButton*>(QString::fromLatin1(nome)); botao && botao->isEnabled())
            botao->click();
    };
    const EnvioNF* envio = m_servicos->paginaEnvio();
    // Closing the sending page by key needs a free record and no pending answer; a missing sending
    // state counts as not waiting.
    const bool okEnvio = !m_nota.bOcupado && !(envio && envio->aguardando);
    // Cases that end in break have changed only the record and share the refresh after the switch.
    // Those that return true have left the refresh to the button, to avancar or to the closing
    // page. A new case has to choose between the two, or the screen stays behind the record.
    switch (Acao_Da_Tecla(m_nota, evento->key(), evento->modifiers(), okEnvio)) {
    case AcaoTecla::Nenhuma:
        return FormularioBase::teclasProprias(evento);
    case AcaoTecla::Ignorada:
        return true;
    case AcaoTecla::AvancarAssistente:
        avancar();
        return true;
    case AcaoTecla::VoltarAssistente:
        Volta_Passo_Assistente(m_nota);
        break;
    case AcaoTecla::InicioAssistente:
        Inicio_Assistente(m_nota);
        break;
    case AcaoTecla::Fechar:
        if (Pode_Fechar_Pela_Pagina(m_nota))
            close();
        return true;
    case AcaoTecla::ProsseguirItens:
        clicar("ProsseguirParaItens");
        return true;
    case AcaoTecla::VoltarParaAssistente:
        Volta_Para_Assistente(m_nota);
        break;
    case AcaoTecla::ExcluirItem:
        clicar("Btn_ExcluirItem");
        return true;
    case AcaoTecla::ProsseguirTotal:
        clicar("BtnProsseguirParaTotal");
        return true;
    case AcaoTecla::VoltarCliente:
        Muda_Pagina(m_nota, PaginaCabecalho);
        break;
    case AcaoTecla::Gravar:
        clicar("BtnGravar");
        return true;
    case AcaoTecla::VoltarItens:
        Muda_Pagina(m_nota, PaginaItens);
        break;
    case AcaoTecla::FecharEnvio:
        PreparaParaNovaNF(m_nota, *m_servicos);
        break;
    case AcaoTecla::PesquisaPlano:
        m_fechamento->incluirPlano();
        return true;
    case AcaoTecla::GerarParcelas:
        m_fechamento->gerarParcelas();
        return true;
    case AcaoTecla::ExcluirPlano:
        m_fechamento->excluirPlano();
        return true;
    case AcaoTecla::AlterarPlano:
        m_fechamento->alterarPlano();
        return true;
    case AcaoTecla::AlterarItem:
        // Its button is not on this screen yet.
        return true;
    }
    // Reached by the cases that left with break: brings the screen to the page and values they set
    // in the record.
    atualizarTela();
    return true;
}

} // namespace pellurix
