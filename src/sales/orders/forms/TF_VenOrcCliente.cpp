/*
 * Lets the user find a client by code, CPF/CNPJ, phone or look-up, edit the data and confirm it.
 * m_dados holds the values and the line edits mirror them: ler() copies the fields into it and
 * mostrar() copies it back. Handlers therefore call ler() before using m_dados and mostrar() after
 * changing it, or one side would overwrite the other with old values. Leaving one of the three
 * search fields starts its search, and a client that is found goes through carregar(). The dialog
 * is accepted only when Confirma_Cliente_Dialogo reports the client as confirmed.
 */
#include "sales/orders/forms/TF_VenOrcCliente.h"

#include "shared/config/Configuracao.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/forms/Controles.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// Creates a named line edit. A largura of 0 sets no length limit, and maiusculas decides whether
// typed text is turned to capitals.
QLineEdit* campo(QWidget* pai, const char* nome, int largura, bool maiusculas = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (largura > 0)
        e->setMaxLength(largura);
    if (maiusculas)
        Maiusculas_Ao_Digitar(e);
    return e;
}

} // namespace

TF_VenOrcCliente::TF_VenOrcCliente(QWidget* pai)
    : FormularioBase(QStringLiteral("F_VenOrcCliente"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Cliente"));
    C_CodigoClienteA = campo(this, "C_CodigoClienteA", 15);
    C_CPF_CGC_A = campo(this, "C_CPF_CGC_A", 15);
    C_FoneConsultaA = campo(this, "C_FoneConsultaA", 14, false);
    C_NomeA = campo(this, "C_NomeA", 50);
    C_EnderecoA = campo(this, "C_EnderecoA", 50);
    C_NumeroEndeA = campo(this, "C_NumeroEndeA", 10);
    C_CompleEndeA = campo(this, "C_CompleEndeA", 50);
    C_BairroA = campo(this, "C_BairroA", 30);
    C_CidadeA = campo(this, "C_CidadeA", 40);
    C_EstadoA = campo(this, "C_EstadoA", 2);
    C_CepA = campo(this, "C_CepA", 0);
    // The mask fixes the length at eight digits and a hyphen, which is why the field was created
    // without a limit of its own.
    C_CepA->setInputMask(QStringLiteral("99999-999;_"));
    C_CodigoCidadeA = campo(this, "C_CodigoCidadeA", 7);
    C_Observ3A = campo(this, "C_Observ3A", 50);
    C_Email1A = campo(this, "C_Email1A", 40);
    C_Email2A = campo(this, "C_Email2A", 40);
    C_DataUltimaCompraA = campo(this, "C_DataUltimaCompraA", 0);
    C_VrUltimaCompraA = campo(this, "C_VrUltimaCompraA", 0);
    // These two only display data: they take no typing or focus, and ler() does not read them
    // back.
    for (QLineEdit* e : { C_DataUltimaCompraA, C_VrUltimaCompraA }) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    C_VrUltimaCompraA->setAlignment(Qt::AlignRight);
    LbFoneConsultaA = new QLabel(QStringLiteral("Fone(Cons.)"), this);

    BtnConsulta = Botao_Sem_Foco("BtnConsulta", QStringLiteral("F6"), this);
    BtnConsulta->setToolTip(QStringLiteral("Consulta de clientes"));
    auto* btnCidade = Botao_Sem_Foco("BtnCidade", QStringLiteral("F7"), this);
    btnCidade->setToolTip(QStringLiteral("Consulta de municípios"));
    BtnConfirma = Botao_Sem_Foco("BtnConfirma", QStringLiteral("F12 - Confirma"), this);
    BtnCancela = Botao_Sem_Foco("BtnCancela", QStringLiteral("Esc - Cancelar"), this);

    auto* grade = new QGridLayout;
    // Puts a label in column c and its field in column c + 1, the field spanning largura columns.
    // For "Nome", linha(1, 0, ..., 5) gives the label column 0 and the field columns 1 to 5.
    const auto linha = [&](int l, int c, const QString& rotulo, QWidget* w, int largura = 1) {
        grade->addWidget(new QLabel(rotulo, this), l, c);
        grade->addWidget(w, l, c + 1, 1, largura);
    };
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(C_CodigoClienteA, 1);
    codigo->addWidget(BtnConsulta);
    grade->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    grade->addLayout(codigo, 0, 1);
    linha(0, 2, QStringLiteral("CPF / CNPJ"), C_CPF_CGC_A);
    grade->addWidget(LbFoneConsultaA, 0, 4);
    grade->addWidget(C_FoneConsultaA, 0, 5);
    linha(1, 0, QStringLiteral("Nome"), C_NomeA, 5);
    linha(2, 0, QStringLiteral("Endereço"), C_EnderecoA, 3);
    linha(2, 4, QStringLiteral("Número"), C_NumeroEndeA);
    linha(3, 0, QStringLiteral("Complemento"), C_CompleEndeA, 3);
    linha(3, 4, QStringLiteral("Bairro"), C_BairroA);
    auto* cidade = new QHBoxLayout;
    cidade->addWidget(C_CodigoCidadeA, 1);
    cidade->addWidget(btnCidade);
    grade->addWidget(new QLabel(QStringLiteral("Cód. cidade"), this), 4, 0);
    grade->addLayout(cidade, 4, 1);
    linha(4, 2, QStringLiteral("Cidade"), C_CidadeA);
    linha(4, 4, QStringLiteral("UF"), C_EstadoA);
    linha(5, 0, QStringLiteral("CEP"), C_CepA);
    linha(5, 2, QStringLiteral("Observação"), C_Observ3A, 3);
    linha(6, 0, QStringLiteral("E-mail 1"), C_Email1A, 2);
    linha(6, 3, QStringLiteral("E-mail 2"), C_Email2A, 2);
    linha(7, 0, QStringLiteral("Última compra"), C_DataUltimaCompraA);
    linha(7, 2, QStringLiteral("Valor"), C_VrUltimaCompraA);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnCancela);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grade);
    v->addLayout(botoes);

    connect(BtnConsulta, &QPushButton::clicked, this, &TF_VenOrcCliente::BtnConsultaClick);
    connect(btnCidade, &QPushButton::clicked, this, &TF_VenOrcCliente::BtnCidadeClick);
    connect(BtnConfirma, &QPushButton::clicked, this, &TF_VenOrcCliente::BtnConfirmaClick);
    connect(BtnCancela, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes when Enter is pressed or the field loses focus, not on each character,
    // so a search runs once per entry. Filling a field with setText does not emit it.
    connect(C_FoneConsultaA, &QLineEdit::editingFinished, this, &TF_VenOrcCliente::saidaFone);
    connect(C_CPF_CGC_A, &QLineEdit::editingFinished, this, &TF_VenOrcCliente::saidaCpf);
    connect(C_CodigoClienteA, &QLineEdit::editingFinished, this, &TF_VenOrcCliente::saidaCodigo);
    mostrar();
    habilitaFone();
}

// The setting is read again here, so the phone field follows a change made since the dialog was
// built.
void TF_VenOrcCliente::aoAtivar()
{
    FormularioBase::aoAtivar();
    habilitaFone();
}

// The phone search serves the delivery shops that turn it on.
void TF_VenOrcCliente::habilitaFone()
{
    // Only the exact value "S" turns the field on; an empty or different setting leaves it
    // disabled.
    const bool fone
        = Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-Habilitar_Campo_Fone_Consulta_Cli_Delivery"))
        == QLatin1String("S");
    C_FoneConsultaA->setEnabled(fone);
    LbFoneConsultaA->setEnabled(fone);
}

// The whole record is copied, including values that have no field here, such as
// C_CodigoClienteWORK. They stay in m_dados while the fields are edited.
void TF_VenOrcCliente::definir(const ClienteDialogo& dados)
{
    m_dados = dados;
    mostrar();
}

// Not const, because the fields are read into m_dados first. The reference is to the dialog's own
// record: it is valid only while the dialog exists, and later edits change it.
const ClienteDialogo& TF_VenOrcCliente::dados()
{
    ler();
    return m_dados;
}

void TF_VenOrcCliente::ler()
{
    // While mostrar() is filling the fields some still hold old text, and reading them then would
    // overwrite the new values in m_dados.
    if (m_mostrando)
        return;
    const auto t = [](const QLineEdit* e) { return e->text().trimmed(); };
    m_dados.C_CodigoClienteA = t(C_CodigoClienteA);
    m_dados.C_CPF_CGC_A = t(C_CPF_CGC_A);
    m_dados.C_FoneConsultaA = t(C_FoneConsultaA);
    m_dados.C_NomeA = t(C_NomeA);
    m_dados.C_EnderecoA = t(C_EnderecoA);
    m_dados.C_NumeroEndeA = t(C_NumeroEndeA);
    m_dados.C_CompleEndeA = t(C_CompleEndeA);
    m_dados.C_BairroA = t(C_BairroA);
    m_dados.C_CidadeA = t(C_CidadeA);
    m_dados.C_EstadoA = t(C_EstadoA);
    // With nothing typed the masked field still returns its hyphen, so emptiness is judged by the
    // digits: "-" is stored as an empty string, while "01310-100" is kept with its hyphen.
    m_dados.C_CepA = Somente_Digitos(C_CepA->text()).isEmpty() ? QString() : t(C_CepA);
    m_dados.C_CodigoCidadeA = t(C_CodigoCidadeA);
    m_dados.C_Observ3A = t(C_Observ3A);
    m_dados.C_Email1A = t(C_Email1A);
    m_dados.C_Email2A = t(C_Email2A);
}

void TF_VenOrcCliente::mostrar()
{
    // Raised for the whole refill so that ler() and the search handlers do nothing if they are
    // reached meanwhile.
    m_mostrando = true;
    const ClienteDialogo& d = m_dados;
    C_CodigoClienteA->setText(d.C_CodigoClienteA);
    C_CPF_CGC_A->setText(d.C_CPF_CGC_A);
    C_FoneConsultaA->setText(d.C_FoneConsultaA);
    C_NomeA->setText(d.C_NomeA);
    C_EnderecoA->setText(d.C_EnderecoA);
    C_NumeroEndeA->setText(d.C_NumeroEndeA);
    C_CompleEndeA->setText(d.C_CompleEndeA);
    C_BairroA->setText(d.C_BairroA);
    C_CidadeA->setText(d.C_CidadeA);
    C_EstadoA->setText(d.C_EstadoA);
    C_CepA->setText(d.C_CepA);
    C_CodigoCidadeA->setText(d.C_CodigoCidadeA);
    C_Observ3A->setText(d.C_Observ3A);
    C_Email1A->setText(d.C_Email1A);
    C_Email2A->setText(d.C_Email2A);
    C_DataUltimaCompraA->setText(d.C_DataUltimaCompraA);
    // The amount is formatted for display only; m_dados keeps the unformatted value because ler()
    // skips this field.
    C_VrUltimaCompraA->setText(formatarComMascara(d.C_VrUltimaCompraA, QStringLiteral(",##0.00")));
    m_mostrando = false;
}

// Typed text is saved into m_dados before the client's data is loaded over it, so what the load
// leaves alone survives the refill of the fields.
void TF_VenOrcCliente::carregar(qint64 codigo)
{
    ler();
    Carrega_Dados_Cliente_Dialogo(m_dados, codigo);
    mostrar();
}

void TF_VenOrcCliente::saidaFone()
{
    // An empty phone must return here, otherwise just passing through the field would go on to
    // open the look-up.
    if (m_mostrando || C_FoneConsultaA->text().trimmed().isEmpty())
        return;
    ler();
    std::optional<qint64> achado = Cliente_Pelo_Fone(m_dados.C_FoneConsultaA);
    // A phone that matches no client falls back to the look-up list. If nothing is chosen there,
    // the typed data stays as it is.
    if (!achado)
        achado = Consulta_Cliente_Escolhido();
    if (!achado)
        return;
    // Recorded before loading so the load already sees it; the ler() inside carregar() does not
    // touch this value.
    m_dados.sCodigoClienteEndereco = QString::number(*achado);
    carregar(*achado);
}

void TF_VenOrcCliente::saidaCpf()
{
    if (m_mostrando)
        return;
    ler();
    TChecaCPF_CNPJ& checador = ChecadorCPF_CNPJ();
    checador.setTexto(m_dados.C_CPF_CGC_A);
    m_dados.C_CPF_CGC_A = checador.Texto();
    // The checker's form of the number goes back to the field as well as to m_dados. Otherwise the
    // ler() inside carregar() would bring the text as typed back.
    C_CPF_CGC_A->setText(m_dados.C_CPF_CGC_A);
    if (m_dados.C_CPF_CGC_A.isEmpty())
        return;
    // A number that fails validation sends the focus back to the field and no client is searched
    // for.
    if (!Valida_CPF_CNPJ_Cliente(m_dados.C_CPF_CGC_A)) {
        SetaFoco_Edit(C_CPF_CGC_A);
        return;
    }
    if (const auto achado = Cliente_Pelo_Documento(m_dados.C_CPF_CGC_A))
        carregar(*achado);
}

// Unlike the phone, a code that matches no client opens no list; the dialog simply keeps what was
// typed.
void TF_VenOrcCliente::saidaCodigo()
{
    if (m_mostrando)
        return;
    ler();
    if (const auto achado = Cliente_Pelo_Codigo(m_dados.C_CodigoClienteA))
        carregar(*achado);
}

void TF_VenOrcCliente::BtnConsultaClick()
{
    ler();
    // Noted before the look-up runs, since the focus may be elsewhere when it returns.
    const bool focoNoBotao = BtnConsulta->hasFocus();
    // Set from C_CodigoClienteWORK whether or not a client is then chosen.
    m_dados.sCodigoClienteEndereco = m_dados.C_CodigoClienteWORK.trimmed();
    if (const auto escolhido = Consulta_Cliente_Escolhido())
        carregar(*escolhido);
    if (focoNoBotao)
        SetaFoco_Edit(C_NomeA);
}

void TF_VenOrcCliente::BtnCidadeClick()
{
    ler();
    if (const auto municipio = Consulta_Municipio()) {
        // The notice appears only when a city name that differs from the chosen one is about to be
        // replaced. An empty field is filled without a message.
        if (!m_dados.C_CidadeA.trimmed().isEmpty() && m_dados.C_CidadeA.trimmed() != municipio->nome.trimmed())
            ExibeMsg(QStringLiteral("Observe que o nome da cidade será alterado agora, |conforme o código de "
                                    "município escolhido"),
                QStringLiteral("NOME CIDADE / CÓD MUNICÍPIO"), MsgInformacao);
        m_dados.C_CidadeA = municipio->nome.trimmed().toUpper();
        m_dados.C_CodigoCidadeA = municipio->codigo.trimmed();
        // Without this refill the next ler() would read the old city and code from the fields and
        // undo the choice.
        mostrar();
    }
    // The focus goes to the city code even when the look-up was left without a choice.
    SetaFoco_Edit(C_CodigoCidadeA);
}

void TF_VenOrcCliente::BtnConfirmaClick()
{
    ler();
    const ConfirmacaoCliente r = Confirma_Cliente_Dialogo(m_dados, m_confirmado);
    // The fields are refreshed whatever the result, so they match m_dados after the check.
    // Anything but Confirmado leaves the dialog open for correction.
    mostrar();
    if (r == ConfirmacaoCliente::Confirmado)
        accept();
}

// The function keys call the handlers directly, with the same effect as the buttons. Keys not
// listed return false, meaning they were not handled here.
bool TF_VenOrcCliente::teclasProprias(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F6:
        BtnConsultaClick();
        return true;
    case Qt::Key_F7:
        BtnCidadeClick();
        return true;
    case Qt::Key_F12:
        BtnConfirmaClick();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
