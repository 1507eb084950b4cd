/*
 * The window that produces the SPED FISCAL file in two steps, with a pause for the user between
 * them. Starting checks the dates and the branch, runs iniciar() and puts the ICMS debits and
 * credits it summed into the assessment; the user revises the fields, and finishing hands them to
 * finalizar(), opens the error lists and offers to e-mail the file. The assessment lives in an
 * array of edits indexed by E110 field number, and m_geracao keeps the run between the two clicks,
 * so finishing builds on a start made in the same window.
 */
#include "sped/forms/TF_SpedFisc_aPrincipal.h"

#include "email/EnvioEmail.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/dialogos/Botoes.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/forms/Espera.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/forms/PaginaRolavel.h"
#include "shared/forms/TRealEdit.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"
#include "sped/LayoutEfd.h"
#include "sped/PastaSped.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// One line of the assessment: the E110 field number, the object name of its edit and the text
// shown beside it.
struct CampoApuracao {
    int numero;
    const char* nome;
    const char* descricao;
};

// Each name has the shape "C_", field, "_nn", because montaApuracao() cuts the label out of it by
// position. The numbers must cover 2 to 15 without a gap: apuracao() and mostraApuracao() use the
// edit of each of them without testing it.
constexpr CampoApuracao kCamposApuracao[] = {
    { 2, "C_VL_TOT_DEBITOS_02", "Débitos por saídas com débito do imposto" },
    { 3, "C_VL_AJ_DEBITOS_03", "Ajustes a débito (documentos fiscais)" },
    { 4, "C_VL_TOT_AJ_DEBITOS_04", "Ajustes a débito do imposto" },
    { 5, "C_VL_ESTORNOS_CRED_05", "Estornos de créditos" },
    { 6, "C_VL_TOT_CREDITOS_06", "Créditos por entradas com crédito do imposto" },
    { 7, "C_VL_AJ_CREDITOS_07", "Ajustes a crédito (documentos fiscais)" },
    { 8, "C_VL_TOT_AJ_CREDITOS_08", "Ajustes a crédito do imposto" },
    { 9, "C_VL_ESTORNOS_DEB_09", "Estornos de débitos" },
    { 10, "C_VL_SLD_CREDOR_ANT_10", "Saldo credor do período anterior" },
    { 11, "C_VL_SLD_APURADO_11", "Saldo devedor apurado" },
    { 12, "C_VL_TOT_DED_12", "Deduções" },
    { 13, "C_VL_ICMS_RECOLHER_13", "ICMS a recolher (11 - 12)" },
    { 14, "C_VL_SLD_CREDOR_TRANSPORTAR_14", "Saldo credor a transportar para o período seguinte" },
    { 15, "C_DEB_ESP_15", "Débitos especiais (extra-apuração)" },
};

QLineEdit* campoData(const char* nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1StringView(nome));
    Definir_Mascara(e, QStringLiteral("99/99/9999"));
    e->setMaximumWidth(110);
    return e;
}

QPushButton* botao(const char* nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QLatin1StringView(nome));
    return b;
}

// The mask's blanks read as nothing, so an untouched date field reads "//".
bool diaDigitado(const QLineEdit* campo)
{
    // Looks only at the two day positions. For "//" nothing is left once the slashes go, so the
    // answer is false; a day of "05" leaves "05" and gives true, even with the month and year
    // still blank.
    return !campo->text().left(2).remove(QLatin1Char('/')).trimmed().isEmpty();
}

// Stricter than diaDigitado(): the whole text must be a real date, so 31/02 of whatever year is
// refused.
bool dataPreenchida(const QLineEdit* campo)
{
    return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy")).isValid();
}

// Closes the wait window however the step ends.
class JanelaEspera {
public:
    // The status is cleared before the window opens. A 3 left by an earlier stop request would
    // otherwise end the new step at its first verificaPedidoParada().
    explicit JanelaEspera(const QString& texto)
    {
        estadoInterface().iStatusTarefa = 0;
        Mostra_AguardeEncer(texto);
    }
    ~JanelaEspera() { Fecha_AguardeEncer(); }
    // Not copyable, because a second object would close the wait window twice.
    JanelaEspera(const JanelaEspera&) = delete;
    JanelaEspera& operator=(const JanelaEspera&) = delete;
};

} // namespace

TF_SpedFisc_aPrincipal::TF_SpedFisc_aPrincipal(QWidget* pai)
    : FormularioBase(QStringLiteral("F_SPED_EFD"), QStringLiteral("CADASTRO"), pai)
    , m_geracao(std::make_unique<sped::GeracaoSped>())
{
    setWindowTitle(QStringLiteral("Geração do SPED FISCAL (EFD)  -  (F_SPED_EFD)"));
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(montaPeriodo());
    principal->addWidget(montaTeste());
    // The assessment's long list scrolls on a screen too short for it.
    principal->addWidget(Pagina_Rolavel(montaApuracao()), 1);

    auto* botoes = new QHBoxLayout;
    bIniciar_Geracao_SPED = botao("bIniciar_Geracao_SPED", QStringLiteral("Iniciar SPED"), this);
    bConcluir_Geracao_SPED = botao("bConcluir_Geracao_SPED", QStringLiteral("Finalizar SPED"), this);
    bConcluir_Geracao_SPED->setToolTip(QStringLiteral("Finalizar SPED (Registro E110)"));
    Office97Button5 = botao("Office97Button5", QStringLiteral("Fechar"), this);
    Glifo_Se_Existir(bIniciar_Geracao_SPED, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Se_Existir(bConcluir_Geracao_SPED, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Se_Existir(Office97Button5, QStringLiteral("Gen_Cancelar_ESC"));
    botoes->addWidget(bIniciar_Geracao_SPED);
    botoes->addWidget(bConcluir_Geracao_SPED);
    botoes->addStretch();
    botoes->addWidget(Office97Button5);
    principal->addLayout(botoes);

    connect(bIniciar_Geracao_SPED, &QPushButton::clicked, this, &TF_SpedFisc_aPrincipal::bIniciar_Geracao_SPEDClick);
    connect(bConcluir_Geracao_SPED, &QPushButton::clicked, this, &TF_SpedFisc_aPrincipal::bConcluir_Geracao_SPEDClick);
    connect(Office97Button5, &QPushButton::clicked, this, &QDialog::reject);
}

TF_SpedFisc_aPrincipal::~TF_SpedFisc_aPrincipal() = default;

QWidget* TF_SpedFisc_aPrincipal::montaPeriodo()
{
    auto* grupo = new QGroupBox(this);
    auto* grade = new QGridLayout(grupo);
    C_DataInicial = campoData("C_DataInicial", grupo);
    C_DataFinal = campoData("C_DataFinal", grupo);
    // The layout is the period's: the list shows which one the file takes, and follows the dates.
    CB_Versao_LayOut = new QComboBox(grupo);
    CB_Versao_LayOut->setObjectName(QStringLiteral("CB_Versao_LayOut"));
    // The version number goes along as item data, and mostraVersaoDoPeriodo() finds the row by it.
    for (const sped::VersaoLeiaute& versao : sped::versoesLeiaute())
        CB_Versao_LayOut->addItem(versao.descricao(), versao.numero);
    CB_Versao_LayOut->setEnabled(false);
    // Reads C_DataInicial and searches the list, so both have to exist by now.
    mostraVersaoDoPeriodo();
    CB_Finalidade_do_Arq = new QComboBox(grupo);
    CB_Finalidade_do_Arq->setObjectName(QStringLiteral("CB_Finalidade_do_Arq"));
    // The leading digit is the value that goes into the file: the start takes the first character
    // of the text, so each entry must begin with its code.
    CB_Finalidade_do_Arq->addItems(
        { QStringLiteral("0 - Remessa do Arquivo Original"), QStringLiteral("1 - Remessa do Arquivo Substituto") });
    C_Filial = new QLineEdit(grupo);
    C_Filial->setObjectName(QStringLiteral("C_Filial"));
    C_Filial->setMaximumWidth(60);
    C_NomeFilial = new QLineEdit(grupo);
    C_NomeFilial->setObjectName(QStringLiteral("C_NomeFilial"));
    C_NomeFilial->setReadOnly(true);
    C_NomeFilial->setFocusPolicy(Qt::NoFocus);
    C_NomeFilial->installEventFilter(this); // a click on the name goes to the code
    Btn_Filial = botao("Btn_Filial", QString(), grupo);
    // Without focus of its own, the button is skipped by Tab and a click does not take the focus
    // from the code.
    Btn_Filial->setFocusPolicy(Qt::NoFocus);
    Btn_Filial->setText(QStringLiteral("..."));

    grade->addWidget(new QLabel(QStringLiteral("Período Inicial"), grupo), 0, 0);
    grade->addWidget(C_DataInicial, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Período Final"), grupo), 0, 2);
    grade->addWidget(C_DataFinal, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("LayOut"), grupo), 1, 0);
    grade->addWidget(CB_Versao_LayOut, 1, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Finalidade do arquivo"), grupo), 2, 0);
    grade->addWidget(CB_Finalidade_do_Arq, 2, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Filial a processar"), grupo), 3, 0);
    auto* filial = new QHBoxLayout;
    filial->addWidget(C_Filial);
    filial->addWidget(Btn_Filial);
    filial->addWidget(C_NomeFilial, 1);
    grade->addLayout(filial, 3, 1, 1, 3);

    connect(C_Filial, &QLineEdit::editingFinished, this, &TF_SpedFisc_aPrincipal::mostraNomeFilial);
    connect(Btn_Filial, &QPushButton::clicked, this, [this] { Consulta_Filial_MaskEdit(C_Filial, C_NomeFilial); });
    // On Enter, a code that FILIAIS does not have opens the branch lookup. The name is then
    // refreshed in both cases, whether the code was typed or picked.
    aoEnterNoCampo(C_Filial, [this] {
        if (MostraCampo_Txt(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), C_Filial->text().trimmed(),
                QStringLiteral("CODIGO"))
                .isEmpty())
            Consulta_Filial_MaskEdit(C_Filial, C_NomeFilial);
        mostraNomeFilial();
    });
    // The lambda copies the pointer; a reference to the loop variable would be left dangling when
    // the loop ends.
    for (QLineEdit* data : { C_DataInicial, C_DataFinal })
        validarAoEnter(data, [data] { return Valida_Data(data->text(), true); });
    // textChanged also fires for setText(), so the layout follows when the start copies the test
    // date into the period.
    connect(C_DataInicial, &QLineEdit::textChanged, this, &TF_SpedFisc_aPrincipal::mostraVersaoDoPeriodo);
    return grupo;
}

void TF_SpedFisc_aPrincipal::mostraVersaoDoPeriodo()
{
    // Without a date yet, the layout of today's periods.
    QDate inicio = QDate::fromString(C_DataInicial->text(), QStringLiteral("dd/MM/yyyy"));
    if (!inicio.isValid())
        inicio = plataforma::hoje();
    const std::optional<sped::VersaoLeiaute> versao = sped::versaoDoPeriodo(inicio);
    // An index of -1 leaves the list blank. It comes up when no layout covers the date, and also
    // from findData() when the number is not listed.
    CB_Versao_LayOut->setCurrentIndex(versao ? CB_Versao_LayOut->findData(versao->numero) : -1);
}

// A date typed here replaces both dates of the period when the start button is pressed, and the
// two note numbers travel to the run as nfTesteCompra and nfTesteVenda.
QWidget* TF_SpedFisc_aPrincipal::montaTeste()
{
    auto* grupo = new QGroupBox(QStringLiteral("Use apenas para teste de um dia e um único Documento"), this);
    auto* linha = new QHBoxLayout(grupo);
    C_DataTeste = campoData("C_DataTeste", grupo);
    C_Nr_NF_Teste_Compra = new QLineEdit(grupo);
    C_Nr_NF_Teste_Compra->setObjectName(QStringLiteral("C_Nr_NF_Teste_Compra"));
    C_Nr_NF_Teste_Venda = new QLineEdit(grupo);
    C_Nr_NF_Teste_Venda->setObjectName(QStringLiteral("C_Nr_NF_Teste_Venda"));
    CB_VerificarSequenciaNFs = new QCheckBox(QStringLiteral("Verificar sequência das NFs"), this);
    CB_VerificarSequenciaNFs->setObjectName(QStringLiteral("CB_VerificarSequenciaNFs"));
    linha->addWidget(new QLabel(QStringLiteral("Data"), grupo));
    linha->addWidget(C_DataTeste);
    linha->addWidget(new QLabel(QStringLiteral("Nr NF Compra"), grupo));
    linha->addWidget(C_Nr_NF_Teste_Compra);
    linha->addWidget(new QLabel(QStringLiteral("Nr NF Venda"), grupo));
    linha->addWidget(C_Nr_NF_Teste_Venda);
    linha->addWidget(CB_VerificarSequenciaNFs);
    validarAoEnter(C_DataTeste, [this] { return Valida_Data(C_DataTeste->text(), true); });
    return grupo;
}

// Builds one row per entry of kCamposApuracao: number and field name, edit, description. The
// table's order is the order on the screen.
QWidget* TF_SpedFisc_aPrincipal::montaApuracao()
{
    auto* grupo = new QGroupBox(QStringLiteral(">>>Apuração do ICMS (Operações próprias)"), this);
    auto* grade = new QGridLayout(grupo);
    int linha = 0;
    for (const CampoApuracao& c : kCamposApuracao) {
        auto* edit = new TRealEdit(grupo);
        edit->setObjectName(QLatin1StringView(c.nome));
        edit->setAlignment(Qt::AlignRight);
        edit->setValue(Decimal());
        // The position is the E110 field number and not the row, so the first edit goes to
        // position 2 and this loop leaves 0 and 1 alone. at() throws if the table ever names a
        // number beyond the array.
        camposApuracao.at(static_cast<size_t>(c.numero)) = edit;
        // mid(2) drops "C_" and chopped(3) drops "_02", which is why the number at the end keeps
        // two digits.
        const QString nomeCampo = QLatin1StringView(c.nome).mid(2).chopped(3); // "VL_TOT_DEBITOS"
        grade->addWidget(
            new QLabel(QStringLiteral("%1) %2").arg(c.numero, 2, 10, QLatin1Char('0')).arg(nomeCampo), grupo), linha,
            0);
        grade->addWidget(edit, linha, 1);
        grade->addWidget(new QLabel(QString::fromUtf8(c.descricao), grupo), linha, 2);
        ++linha;
    }
    bCalcula_Apuracao = botao("bCalcula_Apuracao", QStringLiteral("Re-cálculo da Apuração"), grupo);
    grade->addWidget(bCalcula_Apuracao, linha, 1);
    connect(bCalcula_Apuracao, &QPushButton::clicked, this, [this] { CalculaCampos_ApuracaoICMS(); });
    return grupo;
}

void TF_SpedFisc_aPrincipal::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // Only an empty field takes the session's branch, so a code the user typed survives the window
    // being hidden and shown again.
    if (C_Filial->text().isEmpty()) {
        C_Filial->setText(QString::number(sessao().iCodigoFilial));
        mostraNomeFilial();
    }
}

bool TF_SpedFisc_aPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    // The click is not consumed: the focus moves and the event still goes on to the base class.
    if (objeto == C_NomeFilial && evento->type() == QEvent::MouseButtonPress)
        SetaFoco(C_Filial);
    return FormularioBase::eventFilter(objeto, evento);
}

// Answers true for the keys handled here and false for the rest. Ctrl+F needs Control as the only
// modifier, so Ctrl+Shift+F is not taken.
bool TF_SpedFisc_aPrincipal::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (evento->key() == Qt::Key_F12) {
        bIniciar_Geracao_SPEDClick();
        return true;
    }
    if (evento->key() == Qt::Key_F && evento->modifiers() == Qt::ControlModifier) {
        Abre_Consulta_Produtos();
        return true;
    }
    return false;
}

void TF_SpedFisc_aPrincipal::mostraNomeFilial()
{
    C_NomeFilial->setText(MostraCampo_Txt(
        QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), C_Filial->text().trimmed(), QStringLiteral("NOME")));
}

// Reads the edits as they stand on the screen, so what the user changed by hand is what gets
// calculated or written. Positions 0 and 1 of the result are not filled.
sped::ApuracaoIcms TF_SpedFisc_aPrincipal::apuracao() const
{
    sped::ApuracaoIcms a;
    for (int n = 2; n <= 15; ++n)
        a[n] = camposApuracao.at(static_cast<size_t>(n))->Value();
    return a;
}

void TF_SpedFisc_aPrincipal::mostraApuracao(const sped::ApuracaoIcms& a)
{
    for (int n = 2; n <= 15; ++n)
        camposApuracao.at(static_cast<size_t>(n))->setValue(a[n]);
}

// Takes the fields from the screen, runs the calculation over the array and shows the whole array
// again. The sped:: prefix matters: without it the name would find this method and not the
// calculation. The answer is true in every case.
bool TF_SpedFisc_aPrincipal::CalculaCampos_ApuracaoICMS()
{
    sped::ApuracaoIcms a = apuracao();
    sped::CalculaCampos_ApuracaoICMS(a);
    mostraApuracao(a);
    return true;
}

// Checks come first and nothing is generated until they pass. On success the window stays open,
// since the file still lacks what finishing writes.
void TF_SpedFisc_aPrincipal::bIniciar_Geracao_SPEDClick()
{
    const bool comDataTeste = diaDigitado(C_DataTeste);
    // Either a complete period or a test date will do. Of the test date only the day is looked at
    // here; periodoDe() is what refuses text that is no date.
    if ((!dataPreenchida(C_DataInicial) || !dataPreenchida(C_DataFinal)) && !comDataTeste) {
        ExibeMsg(QStringLiteral("\"Período Inicial/Final\"  ou  \"Data Teste\" tem que ser preenchidos !"),
            QStringLiteral("ERRO PERÍODO DE DATAS"), MsgErro);
        return;
    }
    // A test date wins even over a period already filled in, and both ends take it, which makes a
    // period of one day.
    if (comDataTeste) {
        C_DataInicial->setText(C_DataTeste->text());
        C_DataFinal->setText(C_DataTeste->text());
    }
    bool filialNumerica = false;
    const int filial = C_Filial->text().trimmed().toInt(&filialNumerica);
    // Two ways to fail: text that is no whole number, or a lookup in FILIAIS that answers "0",
    // taken here as a branch that does not exist. The number is turned back into text for the
    // lookup, so "007" is searched as "7".
    if (!filialNumerica
        || MostraCampo_Num(
               QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(filial), QStringLiteral("CODIGO"))
            == QLatin1String("0")) {
        ExibeMsg(QStringLiteral("Filial deve ser informada.\nCampo obrigatório."), QStringLiteral("ERRO CÓD. FILIAL"),
            MsgErro);
        SetaFoco(C_Filial);
        return;
    }

    sped::ParametrosSped p;
    p.dataInicial = C_DataInicial->text();
    p.dataFinal = C_DataFinal->text();
    p.filial = filial;
    p.nfTesteCompra = C_Nr_NF_Teste_Compra->text();
    p.nfTesteVenda = C_Nr_NF_Teste_Venda->text();
    p.finalidade = CB_Finalidade_do_Arq->currentText().left(1);
    {
        // The inner block ends the wait window before the message below appears, and the
        // destructor closes it on the early return as well.
        JanelaEspera espera(QStringLiteral("Processando parte inicial do SPED FISCAL"));
        if (!m_geracao->iniciar(p))
            return;
    }
    // Only fields 2 and 6 come from the documents; the others keep what they had. Starting again
    // overwrites whatever the user had typed in these two.
    camposApuracao[2]->setValue(m_geracao->totais().debitos);
    camposApuracao[6]->setValue(m_geracao->totais().creditos);
    ExibeMsg(QStringLiteral("Primeira parte concluída, favor conferir e alterar se necessário \nos campos da "
                            "APURAÇÃO DO ICMS"),
        QStringLiteral("APURAÇÃO DO ICMS"), MsgInformacao);
    // Puts the user on the first field to be checked.
    SetaFoco(camposApuracao[2]);
}

void TF_SpedFisc_aPrincipal::bConcluir_Geracao_SPEDClick()
{
    // Starting fills only fields 2 and 6, and the balances that depend on them change only with a
    // recalculation or by hand. With any answer but yes, the fields go into the file exactly as
    // shown.
    if (ExibeMsg(QStringLiteral("Deseja efetuar antes o \"Re-cálculo da Apuração\" ?"),
            QStringLiteral("FINALIZAR SPED FISCAL"), MsgPergunta)
        == RespSim)
        CalculaCampos_ApuracaoICMS();
    {
        JanelaEspera espera(QStringLiteral("Processando finalização do SPED FISCAL"));
        // The fields are read again at this point, after a possible recalculation. On failure the
        // window stays open with its values, so the user can correct them.
        if (!m_geracao->finalizar(apuracao()))
            return;
    }
    // The folder as this installation has it, in the workstation's own spelling.
    const QString pasta = plataforma::caminhoExibido(sped::pastaSped());
    ExibeMsg(QStringLiteral("EFD Gerado com sucesso na pasta \"%1\" sob o nome SPED.txt .  Será aberto agora 2 "
                            "arquivos de possíveis erros.")
                 .arg(pasta),
        QStringLiteral("CONCLUSÃO EFD"), MsgInformacao);
    entregaArquivo();
    // Reached whether or not the e-mail was sent, since entregaArquivo() simply returns when the
    // user declines.
    accept();
}

// The error lists for the user to read, the copy for the remote client, the e-mail to the accountant.
void TF_SpedFisc_aPrincipal::entregaArquivo()
{
    for (const QString& lista : { sped::GeracaoSped::arquivoErrosPellu(), sped::GeracaoSped::arquivoErros() }) {
        // The path is converted first, because both the existence test and the opening need it as
        // this machine sees it. A list that does not exist is skipped.
        const QString local = plataforma::caminhoLocal(lista);
        if (QFile::exists(local))
            Abre_Arquivo_Sistema(local);
    }
    // Comes before the question, so the copy is made even when the user does not want the e-mail.
    sped::GeracaoSped::copiaParaClienteRemoto();

    const QString email = m_geracao->emailContabilista();
    if (ExibeMsg(QStringLiteral("Confirma enviar SPED.TXT para o email %1 ?").arg(email),
            QStringLiteral("ENVIAR SPED.TXT por email"), MsgPergunta)
        != RespSim)
        return;
    // Both settings go into a single arg() call, so a "%2" inside the company's name would be kept
    // as text and not taken for the second placeholder.
    const QString corpo = QStringLiteral("SEGUE ANEXO arquivo SPED.TXT enviado pelo Pellurix. EMPRESA: %1 - %2")
                              .arg(Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Nome")),
                                  Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Cgc")));
    email::Envia_Email(email, corpo, QStringLiteral("ENVIO DO SPED.TXT"),
        plataforma::caminhoLocal(sped::GeracaoSped::arquivoSped()), {}, QStringLiteral("S"), QStringLiteral("S"));
}

} // namespace pellurix
