/*
 * Edits the fiscal part of the note's header: operation nature, country, taxpayer indicator,
 * purpose, presence and referenced documents. A pick goes straight into the header, as a list
 * position except for the country, which is kept as a four-digit code, so the order of the items
 * is part of the stored data. Handlers listen to activated, which only the user's picks emit, so
 * atualizar can set the lists from the header without running them. Picking a purpose also
 * decides, through a shared rule, whether the reference fields are open.
 */
#include "nfe/legacy/forms/GrupoCabecalhoLegadoNF.h"

#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/ChequesMoradiaNF.h"
#include "nfe/entry/NaturezasNF.h"
#include "nfe/entry/forms/TF_NF220_Cheques_ChequeMoradia.h"
#include "nfe/legacy/CabecalhoLegadoNF.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Utf8.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {

using namespace nfe;

namespace {

// Keeps only the digits, in their order: "12.3-4" becomes "1234", and a text without digits
// becomes empty.
QString somenteDigitosCabecalho(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

// A locked list and its "<--Habilitar" in one row; a pick locks it again.
QHBoxLayout* listaTravada(QComboBox* lista, QWidget* pai)
{
    // Only the unlocking is wired here. The caller's own handler for a pick has to disable the
    // list again, as the country handler and sairFinalidade do.
    lista->setEnabled(false);
    auto* linha = new QHBoxLayout;
    linha->addWidget(lista, 1);
    auto* habilitar = new QPushButton(QStringLiteral("<--Habilitar"), pai);
    // The button's name is built from the list's, as in Btn_Habilitar_CB_Pais, so the list must be
    // named before it is passed in.
    habilitar->setObjectName(QStringLiteral("Btn_Habilitar_") + lista->objectName());
    habilitar->setToolTip(t("Clique aqui para habilitar o campo a esquerda, assim você poderá alterá-lo."));
    QObject::connect(habilitar, &QPushButton::clicked, lista, [lista] {
        lista->setEnabled(true);
        lista->setFocus();
    });
    linha->addWidget(habilitar);
    return linha;
}

} // namespace

GrupoCabecalhoLegadoNF::GrupoCabecalhoLegadoNF(NotaEntrada& nota, QWidget* pai)
    : QWidget(pai)
    , m_nota(nota)
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_natureza = new QComboBox(this);
    m_natureza->setObjectName(QStringLiteral("CB_Natureza_Operacao"));
    connect(m_natureza, &QComboBox::activated, this, [this](int indice) {
        m_nota.cab.indiceNatureza = indice;
        // The nature can require housing cheques. The dialog then receives the current number of
        // cheques, and its answer replaces that number in the header.
        if (Natureza_Pede_Cheques_Moradia(m_nota, m_natureza->itemText(indice)))
            m_nota.cab.numeroCheques = TF_NF220_Cheques_ChequeMoradia::Pede_Cheques(m_nota.cab.numeroCheques, this);
    });
    auto* incluir = new QPushButton(QStringLiteral("+"), this);
    incluir->setObjectName(QStringLiteral("BtnInserir_NatOper"));
    incluir->setToolTip(t("Incluir NOVA Natureza de Operação"));
    connect(incluir, &QPushButton::clicked, this, &GrupoCabecalhoLegadoNF::incluirNatureza);
    auto* excluir = new QPushButton(QStringLiteral("-"), this);
    excluir->setObjectName(QStringLiteral("BtnExcluir_NatOper"));
    excluir->setToolTip(t("Excluir esta Natureza de Operação"));
    connect(excluir, &QPushButton::clicked, this, &GrupoCabecalhoLegadoNF::excluirNatureza);
    auto* linhaNatureza = new QHBoxLayout;
    linhaNatureza->addWidget(m_natureza, 1);
    linhaNatureza->addWidget(incluir);
    linhaNatureza->addWidget(excluir);
    form->addRow(t("Natureza da Operação:"), linhaNatureza);

    m_pais = new QComboBox(this);
    m_pais->setObjectName(QStringLiteral("CB_Pais"));
    for (int i = 0; i < Quantidade_Paises(); ++i) {
        const int codigo = Codigo_Pais_Por_Indice(i);
        // The zero padding is what lets the handler below take the code with left(4): 132 is
        // listed as "0132-" plus the name and stored as "0132", while without padding the cut
        // would give "132-".
        m_pais->addItem(QString::number(codigo).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-')
            + Nome_Pais(codigo).trimmed());
    }
    m_codigoPais = new QLabel(this);
    m_codigoPais->setObjectName(QStringLiteral("LB_CodigoPais"));
    connect(m_pais, &QComboBox::activated, this, [this](int indice) {
        m_nota.cab.codigoPais = m_pais->itemText(indice).left(4);
        m_pais->setEnabled(false);
        // Refreshes the code label. The other lists are set again from the header too, which
        // already holds the user's picks.
        atualizar();
    });
    form->addRow(t("País:"), listaTravada(m_pais, this));
    form->addRow(QString(), m_codigoPais);

    m_indicadorIE = new QComboBox(this);
    m_indicadorIE->setObjectName(QStringLiteral("CB_Indicador_IE"));
    // The header keeps the position, not the printed code: 0, 1 and 2 stand for 1, 2 and 9.
    // Inserting or moving an item would change the meaning of positions already stored.
    m_indicadorIE->addItems({ t("1 - Quando Destinatário possui IE"), t("2 - Quando Destinatário é isento de IE"),
        t("9 - Quando a SEFAZ do destinatário não aceita destinatário isento de IE ou quando Destinatário está no "
          "exterior.") });
    connect(m_indicadorIE, &QComboBox::activated, this, [this](int indice) { m_nota.cab.indiceIndicadorIE = indice; });
    form->addRow(QStringLiteral("Indicador IE:"), m_indicadorIE);

    auto* configuracoes = new QGroupBox(t("Configurações"), this);
    auto* grupo = new QFormLayout(configuracoes);
    m_finalidade = new QComboBox(configuracoes);
    m_finalidade->setObjectName(QStringLiteral("CB_Finalidade_NFe"));
    for (int i = 0; i < 4; ++i)
        m_finalidade->addItem(Texto_Finalidade_NFe(i));
    connect(m_finalidade, &QComboBox::activated, this, [this](int indice) {
        // Stored before sairFinalidade runs, because the rule it calls receives only the note.
        m_nota.cab.finalidadeIndice = indice;
        sairFinalidade();
    });
    grupo->addRow(QStringLiteral("Finalidade:"), listaTravada(m_finalidade, configuracoes));
    m_presenca = new QComboBox(configuracoes);
    m_presenca->setObjectName(QStringLiteral("cbbIndPresenca"));
    // Here too the position is stored, and it stops matching the printed code after the fourth
    // item: position 4 is code 5 and position 5 is code 9.
    m_presenca->addItems({ t("0-Não se aplica(Nota complementar ou de ajuste)"), QStringLiteral("1-Presencial"),
        t("2-Não presencial, pela internet"), t("3-Não presencial, Teleatendimento"),
        t("5-Presencial, fora do estabelecimento"), t("9-Não presencial, outros") });
    connect(m_presenca, &QComboBox::activated, this, [this](int indice) {
        m_nota.cab.indicePresenca = indice;
        // Picking the presence also locks the purpose list, in case it was unlocked and left
        // without a pick.
        m_finalidade->setEnabled(false);
    });
    grupo->addRow(t("Presença:"), m_presenca);
    m_chave = new QLineEdit(configuracoes);
    m_chave->setObjectName(QStringLiteral("C_Chave_NF_Referenciada"));
    m_chave->setMaxLength(44);
    connect(m_chave, &QLineEdit::editingFinished, this, [this] {
        m_nota.cab.chaveReferenciada = somenteDigitosCabecalho(m_chave->text());
        m_chave->setText(m_nota.cab.chaveReferenciada);
    });
    m_buscaChave = new QPushButton(QStringLiteral("..."), configuracoes);
    m_buscaChave->setObjectName(QStringLiteral("BtnNF_Referenciada"));
    connect(m_buscaChave, &QPushButton::clicked, this, [this] {
        const QString arquivo
            = QFileDialog::getOpenFileName(this, QStringLiteral("Selecione a NFe"), pastasFiscais().sPastaXmlNFe,
                QStringLiteral("Arquivos NFE (*-nfe.XML);;Arquivos XML (*.XML);;Todos os Arquivos (*.*)"));
        // A cancelled dialog returns an empty path, and the key already entered is kept.
        if (!arquivo.isEmpty())
            lerChaveDoArquivo(arquivo);
    });
    auto* linhaChave = new QHBoxLayout;
    linhaChave->addWidget(m_chave, 1);
    linhaChave->addWidget(m_buscaChave);
    grupo->addRow(QStringLiteral("Chave Referenciada:"), linhaChave);
    m_ecf = new QLineEdit(configuracoes);
    m_ecf->setObjectName(QStringLiteral("C_Nr_ECF_Referenciado"));
    m_ecf->setMaxLength(3);
    m_ecf->setToolTip(t("Se você possuir apenas um ECF, informe 1"));
    m_coo = new QLineEdit(configuracoes);
    m_coo->setObjectName(QStringLiteral("C_Nr_COO_Referenciado"));
    m_coo->setMaxLength(15);
    // One handler serves both fields: it filters the one just left, then stores both numbers.
    for (QLineEdit* c : { m_ecf, m_coo })
        connect(c, &QLineEdit::editingFinished, this, [this, c] {
            c->setText(somenteDigitosCabecalho(c->text()));
            m_nota.cab.nrECFReferenciado = m_ecf->text();
            m_nota.cab.nrCOOReferenciado = m_coo->text();
        });
    auto* cupom = new QPushButton(QStringLiteral("<--Habilitar"), configuracoes);
    cupom->setObjectName(QStringLiteral("Btn_Habilitar_CupomReferenciado"));
    connect(cupom, &QPushButton::clicked, this, [this] {
        // The coupon fields can be opened by hand whatever the purpose is; the key field and its
        // search button are not changed here.
        m_ecf->setEnabled(true);
        m_coo->setEnabled(true);
        ExibeMsg(t("MSG-17022016163617||Se estiver fazendo uma NF com outra NF referenciada,|é necessário preencher a "
                   "Chave Referenciada."),
            QStringLiteral("CUPOM FISCAL REFERENCIADO"), MsgInformacao);
        m_ecf->setFocus();
    });
    auto* linhaCupom = new QHBoxLayout;
    linhaCupom->addWidget(new QLabel(QStringLiteral("ECF:"), configuracoes));
    linhaCupom->addWidget(m_ecf);
    linhaCupom->addWidget(new QLabel(QStringLiteral("COO:"), configuracoes));
    linhaCupom->addWidget(m_coo);
    linhaCupom->addWidget(cupom);
    grupo->addRow(QStringLiteral("Cupom Referenciado:"), linhaCupom);
    form->addRow(configuracoes);
    habilitarReferencias(false);
    // Comes last because it needs the nature list to exist. It also sets the note's nature index,
    // so whatever index the note had before is replaced by that of the default nature.
    recarregarNaturezas();
}

void GrupoCabecalhoLegadoNF::recarregarNaturezas()
{
    // The choice is remembered by its text, since positions can shift when the table changes, and
    // it must be read before clear empties the list.
    const QString escolhida = m_natureza->currentText();
    m_natureza->clear();
    m_natureza->addItems(Naturezas_Tabela_Antiga());
    // The header gets its own copy of the list, rebuilt together with it so that indiceNatureza
    // points to the same entry in both.
    m_nota.cab.naturezas.clear();
    for (int i = 0; i < m_natureza->count(); ++i)
        m_nota.cab.naturezas << m_natureza->itemText(i);
    // The former choice wins if it is still listed; otherwise the first entry starting with "010"
    // is taken. If there is none either, the index is -1 and nothing is selected.
    int indice = escolhida.isEmpty() ? -1 : m_natureza->findText(escolhida);
    if (indice < 0)
        indice = m_natureza->findText(QStringLiteral("010"), Qt::MatchStartsWith);
    m_natureza->setCurrentIndex(indice);
    m_nota.cab.indiceNatureza = indice;
}

void GrupoCabecalhoLegadoNF::incluirNatureza()
{
    QString descricao;
    Exibe_DialogoBox(t("Incluir Natureza de Operação"), t("Descrição"), QString(), 300, QString(), false, false,
        QString(), descricao);
    // The cancel flag lives in shared interface state, so it is read right after the dialog, and
    // it is tested first so that a cancelled description is not inserted.
    if (estadoInterface().bDialogoCancelado || !Inclui_Natureza_Tabela_Antiga(descricao))
        return;
    recarregarNaturezas();
    // The reload has just selected the former or the default nature. Clearing it makes the user
    // choose one, and the header's index has to follow.
    m_natureza->setCurrentIndex(-1);
    m_nota.cab.indiceNatureza = -1;
}

void GrupoCabecalhoLegadoNF::excluirNatureza()
{
    if (!Exclui_Natureza_Operacao(m_nota, m_natureza->currentText()))
        return;
    recarregarNaturezas();
    // With the deleted nature gone from the list, the reload falls back to the "010" entry; this
    // clears that automatic choice as well.
    m_natureza->setCurrentIndex(-1);
    m_nota.cab.indiceNatureza = -1;
}

// Applies the consequences of a new purpose. The rule's answer opens or closes the four reference
// fields, the coupon fields are emptied, and the key is shown as the rule left it in the header.
// The fields are enabled before the focus moves, because a disabled widget does not accept focus:
// it goes to the key if a reference is wanted, otherwise to the nature.
void GrupoCabecalhoLegadoNF::sairFinalidade()
{
    const bool referencia = Sai_Finalidade_Legado(m_nota);
    habilitarReferencias(referencia);
    m_ecf->clear();
    m_coo->clear();
    m_chave->setText(m_nota.cab.chaveReferenciada);
    m_finalidade->setEnabled(false);
    (referencia ? static_cast<QWidget*>(m_chave) : m_natureza)->setFocus();
}

void GrupoCabecalhoLegadoNF::habilitarReferencias(bool habilitar)
{
    for (QWidget* c : std::initializer_list<QWidget*> { m_chave, m_buscaChave, m_ecf, m_coo })
        c->setEnabled(habilitar);
}

void GrupoCabecalhoLegadoNF::lerChaveDoArquivo(const QString& arquivo)
{
    // Whatever the reader returns replaces the previous key, in the header and in the field.
    m_nota.cab.chaveReferenciada = Chave_NFe_Do_Arquivo(arquivo);
    m_chave->setText(m_nota.cab.chaveReferenciada);
}

void GrupoCabecalhoLegadoNF::atualizar()
{
    const CabecalhoNF& c = m_nota.cab;
    m_finalidade->setCurrentIndex(c.finalidadeIndice);
    m_presenca->setCurrentIndex(c.indicePresenca);
    m_indicadorIE->setCurrentIndex(c.indiceIndicadorIE);
    // The stored code is text with leading zeros, so "0132" becomes 132 before the table is
    // searched.
    m_pais->setCurrentIndex(Indice_Pais(c.codigoPais.toInt()));
    m_codigoPais->setText(t("Código País: ") + c.codigoPais);
    // An index outside the list, including -1, leaves the nature as it is shown.
    if (c.indiceNatureza >= 0 && c.indiceNatureza < m_natureza->count())
        m_natureza->setCurrentIndex(c.indiceNatureza);
    m_chave->setText(c.chaveReferenciada);
}

} // namespace pellurix
