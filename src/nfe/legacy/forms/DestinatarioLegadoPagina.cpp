/*
 * Edits the recipient part of the note's header, which holds the real values while the fields only
 * mirror them. Handlers write an edit to the header, let the shared rules work on it and call the
 * refresh callback; mostrar then copies the header back to the fields. Since a refresh can run
 * while the user is still in a field, mostrar raises a flag and rewrites only what differs. A
 * postal code look-up goes through a separate panel, whose address is copied to the note when the
 * user presses OK.
 */
#include "nfe/legacy/forms/DestinatarioLegadoPagina.h"

#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/forms/EnderecoDestinatarioNF.h"
#include "nfe/legacy/DestinatarioLegadoNF.h"
#include "sales/orders/ClienteDocumento.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/texto/Utf8.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

using namespace nfe;

DestinatarioLegadoPagina::DestinatarioLegadoPagina(
    QWidget* pai, NotaEntrada& nota, std::function<void()> atualizar)
    : QWidget(pai)
    , m_nota(nota)
    , m_atualizar(std::move(atualizar))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    m_codigo = edicao("C_CodigoCli", 10);
    auto* cliente = new QPushButton(QStringLiteral("F6"), this);
    cliente->setObjectName(QStringLiteral("SpeedButtonCliente"));
    connect(cliente, &QPushButton::clicked, this, &DestinatarioLegadoPagina::pesquisarCliente);
    auto* linhaCliente = new QHBoxLayout;
    linhaCliente->addWidget(m_codigo);
    linhaCliente->addWidget(cliente);
    form->addRow(t("Cliente:"), linhaCliente);
    m_documento = edicao("C_CNPJ_CPF", 18);
    form->addRow(QStringLiteral("CNPJ/CPF:"), m_documento);
    m_nome = edicao("C_NomeCli", 50);
    form->addRow(t("Nome:"), m_nome);
    m_inscricao = edicao("C_InscEstRg", 25);
    // The IE indicator the registration sets is the header group's list above.
    form->addRow(t("Insc. Estadual:"), m_inscricao);
    // Has to be built before the end of the constructor, where the address fields are looked up by
    // object name to connect their clean-up; a name that is not found simply gets no handler.
    m_endereco = new EnderecoDestinatarioNF(this, form, m_nota, m_atualizar);
    auto* cep = new QPushButton(QStringLiteral("CEP"), this);
    cep->setObjectName(QStringLiteral("btnConsCEP"));
    cep->setToolTip(t("Consulta o endereço pelo CEP no serviço dos Correios; os dados podem ser alterados antes de "
                      "confirmar."));
    cep->setMaximumWidth(120);
    connect(cep, &QPushButton::clicked, this, &DestinatarioLegadoPagina::consultarCEP);
    form->addRow(QString(), cep);
    layout->addLayout(form);

    m_painelEndereco = new QFrame(this);
    m_painelEndereco->setObjectName(QStringLiteral("pnlEndereco"));
    m_painelEndereco->setFrameShape(QFrame::StyledPanel);
    auto* painel = new QFormLayout(m_painelEndereco);
    painel->addRow(new QLabel(t("Editar informações do Endereço"), m_painelEndereco));
    // Builds one panel field and appends it to m_camposPainel. The order of the calls below is a
    // contract: consultarCEP fills the fields and confirmarEndereco reads them by position, from 0
    // for the street to 5 for the CEP.
    const auto campoPainel = [this, painel](const char* nome, const QString& rotulo, int tamanho) {
        auto* e = new QLineEdit(m_painelEndereco);
        e->setObjectName(QString::fromLatin1(nome));
        // The limit also cuts text set by code: a street of 60 characters shows its first 50, and
        // OK copies those 50.
        e->setMaxLength(tamanho);
        painel->addRow(rotulo, e);
        m_camposPainel << e;
    };
    campoPainel("C_Endereco", t("Endereço:"), 50);
    campoPainel("C_Bairro", QStringLiteral("Bairro:"), 30);
    campoPainel("C_Cidade", QStringLiteral("Cidade:"), 40);
    campoPainel("C_EstadoPnl", QStringLiteral("UF:"), 2);
    campoPainel("C_Cod_CidadePnl", t("Cód. Município:"), 7);
    campoPainel("C_CEP", QStringLiteral("CEP:"), 9);
    // Position 3 is the state. The user cannot type in it, but the look-up still fills it and OK
    // still reads it.
    m_camposPainel[3]->setEnabled(false);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), m_painelEndereco);
    ok->setObjectName(QStringLiteral("BtnOk"));
    connect(ok, &QPushButton::clicked, this, [this] { confirmarEndereco(true); });
    auto* cancelar = new QPushButton(QStringLiteral("Cance&lar"), m_painelEndereco);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    connect(cancelar, &QPushButton::clicked, this, [this] { confirmarEndereco(false); });
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    painel->addRow(botoes);
    m_painelEndereco->hide();
    layout->addWidget(m_painelEndereco);

    // editingFinished can come without a new code, for example when Enter is pressed twice, so the
    // code is compared with the header first and an unchanged client is not loaded again.
    connect(m_codigo, &QLineEdit::editingFinished, this, [this] {
        if (m_mostrando || m_codigo->text().trimmed() == m_nota.cab.codigoCliente)
            return;
        m_nota.cab.codigoCliente = m_codigo->text().trimmed();
        Carrega_Cliente_NF(m_nota);
        m_atualizar();
    });
    connect(m_documento, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Code and name are compared before and after the call, so typing refreshes the page only
        // when the document has changed the client, not on each keystroke.
        const QString antes = m_nota.cab.codigoCliente + m_nota.cab.nomeCliente;
        CNPJ_CPF_Digitado(m_nota, texto);
        if (m_nota.cab.codigoCliente + m_nota.cab.nomeCliente != antes)
            m_atualizar();
    });
    connect(m_documento, &QLineEdit::editingFinished, this, [this] {
        if (m_mostrando)
            return;
        // A refused document brings the focus back to the field, and the refresh below still runs.
        if (!CNPJ_CPF_Saida(m_nota))
            m_documento->setFocus();
        m_atualizar();
    });
    connect(m_nome, &QLineEdit::editingFinished, this, [this] {
        // The name goes into the header before the clean-up because that function works on the
        // note, not on the field.
        m_nota.cab.nomeCliente = m_nome->text().trimmed();
        Textos_Destinatario_Legado(m_nota);
        m_atualizar();
    });
    connect(m_inscricao, &QLineEdit::textEdited, this, [this](const QString& texto) {
        InscEst_Alterada_Legada(m_nota, texto.toUpper());
        m_atualizar();
    });
    connect(m_inscricao, &QLineEdit::editingFinished, this, [this] {
        // Trimming waits until the field is left; done at each keystroke it would remove a space
        // the user has just typed before the next word.
        m_nota.cab.inscEstRg = m_nota.cab.inscEstRg.trimmed();
        m_atualizar();
    });
    // The address's texts lose their special characters as they are left, like the name.
    for (const char* nome : { "C_EnderecoCli", "C_Numero", "C_COMPLEMENTO", "C_BairroCli" })
        if (auto* campo = findChild<QLineEdit*>(QLatin1String(nome)))
            connect(campo, &QLineEdit::editingFinished, this, [this] {
                Textos_Destinatario_Legado(m_nota);
                m_atualizar();
            });
}

QLineEdit* DestinatarioLegadoPagina::edicao(const char* nome, int tamanho)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    return e;
}

void DestinatarioLegadoPagina::mostrar()
{
    // While this is set, the client code and document handlers ignore an editingFinished that
    // arrives in the middle of the update.
    m_mostrando = true;
    const CabecalhoNF& c = m_nota.cab;
    // setText moves the cursor to the end and drops the selection even when the text is the same,
    // which would disturb a user still typing, so equal values are skipped.
    const auto texto = [](QLineEdit* e, const QString& valor) {
        if (e->text() != valor)
            e->setText(valor);
    };
    texto(m_codigo, c.codigoCliente);
    texto(m_documento, c.cnpjCpf);
    texto(m_nome, c.nomeCliente);
    texto(m_inscricao, c.inscEstRg);
    m_endereco->mostrar(c);
    m_mostrando = false;
}

void DestinatarioLegadoPagina::pesquisarCliente()
{
    // The look-up returns its choice through line edits, so two temporary ones receive it and the
    // page's fields stay untouched. An empty code means nothing was chosen, and the header is left
    // as it was.
    auto codigo = std::make_unique<QLineEdit>();
    auto nome = std::make_unique<QLineEdit>();
    Consulta_Cliente(codigo.get(), nome.get(), 0);
    if (codigo->text().trimmed().isEmpty())
        return;
    m_nota.cab.codigoCliente = codigo->text().trimmed();
    Carrega_Cliente_NF(m_nota);
    m_atualizar();
}

void DestinatarioLegadoPagina::pesquisarCidade()
{
    const std::optional<MunicipioEscolhido> municipio = Consulta_Municipio();
    if (!municipio)
        return;
    m_nota.cab.codigoCidade = municipio->codigo;
    // The code names the city and its state, as leaving the code field does.
    Codigo_Cidade_Saida(m_nota);
    m_atualizar();
}

void DestinatarioLegadoPagina::consultarCEP()
{
    // Takes the CEP from the field so that the look-up uses what is on screen, even if the header
    // has not received it yet.
    m_nota.cab.cep = findChild<QLineEdit*>(QStringLiteral("C_CEPcli"))->text().trimmed();
    // Drops the previous look-up's address, so none of it can remain in this one.
    m_cep = {};
    if (Consulta_CEP_NF(m_nota, m_cep)) {
        // These six values must stay in the same order as the campoPainel calls in the
        // constructor, since they are matched by position.
        const QStringList valores { m_cep.endereco, m_cep.bairro, m_cep.cidade, m_cep.estado, m_cep.codigoCidade,
            m_cep.cep };
        for (int i = 0; i < m_camposPainel.size(); ++i)
            m_camposPainel[i]->setText(valores[i]);
        m_painelEndereco->show();
        m_painelEndereco->raise();
        m_camposPainel.first()->setFocus();
    }
    m_atualizar();
}

bool DestinatarioLegadoPagina::painelEnderecoVisivel() const
{
    // isVisible is also false while a parent widget is hidden, so an open panel on a page that is
    // not showing counts as not visible.
    return m_painelEndereco->isVisible();
}

// Closes the panel for both buttons. With `copiar` false the fields are not read and the note does
// not receive the address; with it true the panel's texts are read back first, so the user's
// corrections replace what the look-up found.
void DestinatarioLegadoPagina::confirmarEndereco(bool copiar)
{
    if (copiar) {
        m_cep.endereco = m_camposPainel[0]->text();
        m_cep.bairro = m_camposPainel[1]->text();
        m_cep.cidade = m_camposPainel[2]->text();
        m_cep.estado = m_camposPainel[3]->text();
        m_cep.codigoCidade = m_camposPainel[4]->text();
        m_cep.cep = m_camposPainel[5]->text();
        Confirma_Endereco_CEP(m_nota, m_cep);
        // The look-up has no house number to offer, so the user is taken straight to that field
        // with its old value selected for overtyping.
        if (auto* numero = findChild<QLineEdit*>(QStringLiteral("C_Numero"))) {
            numero->setFocus();
            numero->selectAll();
        }
    }
    m_cep.visivel = false;
    m_painelEndereco->hide();
    m_atualizar();
}

} // namespace pellurix
