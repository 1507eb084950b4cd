/*
 * Fills and reads back the client part of a service order. The fields and the document m_doc
 * mirror each other: lerCliente copies the tab into m_doc and mostrarCliente writes it back. The
 * quick search, the CPF/CNPJ, the typed code, the address kind and the client register all end in
 * CarregaDadosDoClienteParaFormularioPed, which reads the CLIENTES row, takes in what is on the
 * tab, overwrites the client's data and shows the result. The tab must have been built by
 * criarAbaCliente first, since the other steps use its widgets unchecked.
 */
#include "registry/people_fiscal_finance/Clientes.h"
#include "sales/orders/ClienteDocumento.h"
#include "services/ClienteOS.h"
#include "services/forms/ControlesTelaOS.h"
#include "services/forms/TF_VenOS2.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <utility>

// The client tab of the service-order screen: the client typed, searched, found by CPF/CNPJ or loaded by
// code, the city look-up and the client register.
namespace pellurix {

namespace {

// One function for the whole program, created on first use. The returned reference serves both for
// installing the register and for calling it; until one is installed it is empty and tests as
// false.
std::function<void()>& cadastroClienteOS()
{
    static std::function<void()> cadastro;
    return cadastro;
}

// The text passes through the checker that ChecadorCPF_CNPJ() hands out, which is left holding it,
// so a later user of that checker must set its own text first.
QString documentoPontuado(const QString& texto)
{
    TChecaCPF_CNPJ& checador = ChecadorCPF_CNPJ();
    checador.setTexto(texto.trimmed());
    return checador.Texto();
}

} // namespace

// Creates the fields, then wires them. Each connect needs its widget to exist already, and the
// order of the combo entries is part of the contract with lerCliente and mostrarCliente.
QWidget* TF_VenOS2::criarAbaCliente()
{
    auto* aba = new QWidget;
    auto* layout = new QVBoxLayout(aba);
    auto* formulario = new QFormLayout;
    C_Pesquisa1b = telaos::campoTexto(formulario, QStringLiteral("Consulta"), QStringLiteral("C_Pesquisa1b"), 30);
    C_CPF_CGC = telaos::campoTexto(formulario, QStringLiteral("CNPJ - CPF"), QStringLiteral("C_CPF_CGC"), 18);
    C_CodCliente
        = telaos::campoTexto(formulario, QStringLiteral("Cód/Nome cliente"), QStringLiteral("C_CodCliente"), 7);
    C_NomeB = telaos::campoTexto(formulario, QStringLiteral("Nome"), QStringLiteral("C_NomeB"), 50);
    C_NomeFantasiaB
        = telaos::campoTexto(formulario, QStringLiteral("Nome Fantasia"), QStringLiteral("C_NomeFantasiaB"), 40);
    Cb_endereco = new QComboBox;
    // The position carries the meaning: index 1 is the delivery address wherever the document's
    // enderecoEntrega is read or set, so the entries can't be reordered on their own.
    Cb_endereco->addItems({ QStringLiteral("Cobrança"), QStringLiteral("Entrega") });
    formulario->addRow(QStringLiteral("Endereço de"), Cb_endereco);
    C_EnderecoB = telaos::campoTexto(formulario, QStringLiteral("Endereço"), QStringLiteral("C_EnderecoB"), 50);
    C_Numero_EndeB = telaos::campoTexto(formulario, QStringLiteral("Número"), QStringLiteral("C_Numero_EndeB"), 10);
    C_BairroB = telaos::campoTexto(formulario, QStringLiteral("Bairro"), QStringLiteral("C_BairroB"), 30);
    C_CidadeB = telaos::campoTexto(formulario, QStringLiteral("Cidade"), QStringLiteral("C_CidadeB"), 40);
    C_CodigoCidadeB = new QLineEdit;
    C_CodigoCidadeB->setObjectName(QStringLiteral("C_CodigoCidadeB"));
    C_CodigoCidadeB->setMaxLength(7);
    auto* municipio = new QHBoxLayout;
    municipio->addWidget(C_CodigoCidadeB);
    BtnCodigoCidadeB = telaos::botao(municipio, QStringLiteral("F7"), QStringLiteral("BtnCodigoCidadeB"));
    formulario->addRow(QStringLiteral("Cód Município"), municipio);
    C_Estado = telaos::campoTexto(formulario, QStringLiteral("Estado"), QStringLiteral("C_Estado"), 2);
    C_CepB = telaos::campoTexto(formulario, QStringLiteral("CEP"), QStringLiteral("C_CepB"), 0);
    // With this mask an empty field returns "-" as its text, not an empty string; lerCliente
    // depends on that.
    C_CepB->setInputMask(QStringLiteral("99999-999"));
    C_Fone1 = telaos::campoTexto(formulario, QStringLiteral("Telefone 1"), QStringLiteral("C_Fone1"), 14);
    C_Fone2 = telaos::campoTexto(formulario, QStringLiteral("Telefone 2"), QStringLiteral("C_Fone2"), 14);
    C_InscEst = telaos::campoTexto(formulario, QStringLiteral("Insc. Est. / RG"), QStringLiteral("C_InscEst"), 25);
    C_Obs1 = telaos::campoTexto(formulario, QStringLiteral("Equipamento"), QStringLiteral("C_Obs1"), 0);
    C_Obs2 = telaos::campoTexto(formulario, QStringLiteral("Defeito"), QStringLiteral("C_Obs2"), 0);
    C_Data_Ped = telaos::campoTexto(formulario, QStringLiteral("Data"), QStringLiteral("C_Data_Ped"), 0);
    Definir_Mascara(C_Data_Ped, QStringLiteral("99/99/9999"));
    C_HoraOS = telaos::campoTexto(formulario, QStringLiteral("Hora"), QStringLiteral("C_HoraOS"), 0);
    C_HoraOS->setInputMask(QStringLiteral("99:99:99"));
    C_CodVendedor = telaos::campoTexto(formulario, QStringLiteral("Vendedor"), QStringLiteral("C_CodVendedor"), 7);
    C_NomeVendedor
        = telaos::campoTexto(formulario, QStringLiteral("Nome do vendedor"), QStringLiteral("C_NomeVendedor"), 0);
    C_NomeVendedor->setReadOnly(true);
    CB_LocalOS = new QComboBox;
    // Index 1 stands for localExterno, so a new entry may only go after these two.
    CB_LocalOS->addItems({ QStringLiteral("Interna"), QStringLiteral("Externa") });
    formulario->addRow(QStringLiteral("Local O.S."), CB_LocalOS);
    // This has to come before the findChildren below: the fields only become children of the tab
    // once their layout joins the tab's own, and until then the search would find none of them.
    layout->addLayout(formulario);
    auto* barra = new QHBoxLayout;
    connect(telaos::botao(barra, QStringLiteral("&Prosseg. F12"), QStringLiteral("ProsseguirParaFechamento")),
        &QPushButton::clicked, this, &TF_VenOS2::ProsseguirParaFechamentoClick);
    connect(telaos::botao(barra, QStringLiteral("&Voltar ESC"), QStringLiteral("BtnCancelar")), &QPushButton::clicked,
        this, &TF_VenOS2::VoltarClick);
    Panel4 = telaos::botao(barra, QStringLiteral("Cad Clientes"), QStringLiteral("Panel4"));
    connect(Panel4, &QPushButton::clicked, this, &TF_VenOS2::CadClientesClick);
    connect(BtnCodigoCidadeB, &QPushButton::clicked, this, &TF_VenOS2::BtnCodigoCidadeBClick);
    connect(C_CPF_CGC, &QLineEdit::editingFinished, this, &TF_VenOS2::saidaCpfCnpj);
    aoEnterNoCampo(C_Pesquisa1b, [this] { pesquisaCliente(); });
    // Entering any client field records the client shown then: a load rewrites the tab only for another one.
    for (QLineEdit* campo : aba->findChildren<QLineEdit*>())
        campo->installEventFilter(this);
    layout->addLayout(barra);
    connect(C_CodVendedor, &QLineEdit::editingFinished, this, &TF_VenOS2::saidaVendedor);
    // Loads only for a code above 1 that differs from the document's. With client 25 in the
    // document, typing 25 does nothing and 30 loads client 30; empty or non-numeric text converts
    // to 0 and is ignored. Code 1 is the one saidaCpfCnpj gives to "CONSUMIDOR".
    connect(C_CodCliente, &QLineEdit::editingFinished, this, [this] {
        const int codigo = C_CodCliente->text().trimmed().toInt();
        if (codigo > 1 && codigo != m_doc.cliente.codigo)
            CarregaDadosDoClienteParaFormularioPed(codigo);
    });
    // The client stays the same here and only the address columns change, so the load is forced;
    // without that, the comparison with the code noted on entering would stop it.
    connect(Cb_endereco, &QComboBox::currentIndexChanged, this, [this] {
        m_doc.enderecoEntrega = Cb_endereco->currentIndex() == 1;
        if (m_doc.cliente.codigo > 1)
            CarregaDadosDoClienteParaFormularioPed(m_doc.cliente.codigo, true);
    });
    return aba;
}

// Takes the whole tab, the order's date, time, seller and place included. The seller's name is not
// read, being derived from the code, and the birthday has no field, so the document keeps the one
// it had. Codes that aren't numbers become 0.
void TF_VenOS2::lerCliente()
{
    ClienteOS& c = m_doc.cliente;
    c.codigo = C_CodCliente->text().trimmed().toInt();
    m_doc.pesquisa = C_Pesquisa1b->text();
    c.nome = C_NomeB->text().trimmed();
    c.nomeFantasia = C_NomeFantasiaB->text().trimmed();
    c.cpfCnpj = C_CPF_CGC->text().trimmed();
    c.endereco = C_EnderecoB->text().trimmed();
    c.numero = C_Numero_EndeB->text().trimmed();
    c.bairro = C_BairroB->text().trimmed();
    c.cidade = C_CidadeB->text().trimmed();
    c.codigoCidade = C_CodigoCidadeB->text().trimmed();
    c.estado = C_Estado->text().trimmed();
    // A blank CEP is stored as empty, not as the dash left by the mask.
    c.cep = C_CepB->text() == QLatin1String("-") ? QString() : C_CepB->text();
    c.fone1 = C_Fone1->text().trimmed();
    c.fone2 = C_Fone2->text().trimmed();
    c.inscEstadualRg = C_InscEst->text().trimmed();
    c.equipamento = C_Obs1->text();
    c.defeito = C_Obs2->text();
    // An unreadable date or time becomes a null value in the document; the previous one is not
    // kept.
    m_doc.data = lerData(C_Data_Ped->text()).value_or(QDate());
    m_doc.hora = QTime::fromString(C_HoraOS->text(), QStringLiteral("HH:mm:ss"));
    m_doc.vendedor = C_CodVendedor->text().trimmed().toInt();
    m_doc.localExterno = CB_LocalOS->currentIndex() == 1;
    m_doc.enderecoEntrega = Cb_endereco->currentIndex() == 1;
}

// Overwrites every field of the tab, so anything typed and not yet taken by lerCliente is lost.
// Setting text from code doesn't emit editingFinished, so the look-ups tied to the code, CPF/CNPJ
// and seller fields don't run again.
void TF_VenOS2::mostrarCliente()
{
    const ClienteOS& c = m_doc.cliente;
    C_CodCliente->setText(QString::number(c.codigo));
    C_Pesquisa1b->setText(m_doc.pesquisa);
    C_NomeB->setText(c.nome);
    C_NomeFantasiaB->setText(c.nomeFantasia);
    C_CPF_CGC->setText(c.cpfCnpj);
    C_EnderecoB->setText(c.endereco);
    C_Numero_EndeB->setText(c.numero);
    C_BairroB->setText(c.bairro);
    C_CidadeB->setText(c.cidade);
    C_CodigoCidadeB->setText(c.codigoCidade);
    C_Estado->setText(c.estado);
    C_CepB->setText(c.cep);
    C_Fone1->setText(c.fone1);
    C_Fone2->setText(c.fone2);
    C_InscEst->setText(c.inscEstadualRg);
    C_Obs1->setText(c.equipamento);
    C_Obs2->setText(c.defeito);
    C_Data_Ped->setText(m_doc.data.toString(QStringLiteral("dd/MM/yyyy")));
    C_HoraOS->setText(m_doc.hora.toString(QStringLiteral("HH:mm:ss")));
    C_CodVendedor->setText(m_doc.vendedor > 0 ? QString::number(m_doc.vendedor) : QString());
    C_NomeVendedor->setText(m_doc.vendedor > 0 ? MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
                                QString::number(m_doc.vendedor), QStringLiteral("NOME"))
                                               : QString());
    CB_LocalOS->setCurrentIndex(m_doc.localExterno ? 1 : 0);
    // Without the blocker, showing a document with the other address kind would fire the combo's
    // handler and reload the client from the register over the data just shown.
    const QSignalBlocker semRecarga(Cb_endereco);
    Cb_endereco->setCurrentIndex(m_doc.enderecoEntrega ? 1 : 0);
}

// Looks the client up before touching anything: an unknown code gives the message and leaves the
// document and the fields as they were.
void TF_VenOS2::CarregaDadosDoClienteParaFormularioPed(int codigo, bool sempre)
{
    QSqlQuery q = Executa_Select(
        // A person's RG; a person without one (an exempt rural producer: "ISENTO") and a company show the state
        // registration.
        QStringLiteral("select CL.*, case CL.PESSOA when 'F' then coalesce(nullif(trim(CL.RG), ''), CL.INSC_EST_RG) "
                       "else CL.INSC_EST_RG end as INSC_EST_REGISTRO_GERAL from CLIENTES CL where "
                       "CL.CODIGO_CLIENTE = ?"),
        { codigo });
    if (!q.next()) {
        ExibeMsg(QStringLiteral("Cliente não encontrado"), QStringLiteral("ERRO CLIENTE"), MsgErro);
        return;
    }
    const auto texto = [&q](const char* coluna) { return q.value(QString::fromLatin1(coluna)).toString().trimmed(); };
    // What was typed goes into the document first, because mostrarCliente rewrites the whole tab
    // at the end; the date, time, seller and defect would otherwise fall back to their older
    // values.
    lerCliente();
    ClienteOS& c = m_doc.cliente;
    // Entering a field while client 25 was shown and loading 25 again keeps the data edited by
    // hand for this order; loading 30 goes on and replaces it.
    if (!sempre && Somente_Digitos(QString::number(codigo)) == Somente_Digitos(m_clienteAoEntrar)) {
        C_CPF_CGC->setText(documentoPontuado(C_CPF_CGC->text()));
        return;
    }
    c.codigo = codigo;
    // Cut to the 30 characters that the search field accepts.
    m_doc.pesquisa = texto("PESQUISA1").left(30);
    c.nome = texto("NOME");
    c.nomeFantasia = texto("NOME_FANTASIA");
    c.cpfCnpj = documentoPontuado(texto("CGC_CPF"));
    c.inscEstadualRg = texto("INSC_EST_REGISTRO_GERAL");
    if (m_doc.enderecoEntrega) {
        c.endereco = texto("ENTR_ENDERECO");
        c.bairro = texto("ENTR_BAIRRO");
        c.cidade = texto("ENTR_CIDADE");
        c.estado = texto("ENTR_UF");
    } else {
        c.endereco = texto("ENDERECO");
        c.numero = texto("NUMERO");
        c.bairro = texto("BAIRRO");
        c.cidade = texto("CIDADE");
        c.codigoCidade = texto("CODIGO_CIDADE");
        c.estado = texto("ESTADO");
    }
    c.cep = texto("CEP");
    c.fone1 = texto("FONE1");
    c.fone2 = texto("FONE2");
    // Goes to the document only; the tab has no field for it.
    c.aniversario = q.value(QStringLiteral("DATA_ANIVER")).toDate();
    // The client's OBS text replaces what was typed under "Equipamento", while "Defeito" keeps its
    // text.
    c.equipamento = texto("OBS");
    mostrarCliente();
}

// An unknown code gets the message and the focus back, then still reaches the last line, where the
// empty name clears the one shown before.
void TF_VenOS2::saidaVendedor()
{
    const QString codigo = C_CodVendedor->text().trimmed();
    if (codigo.isEmpty())
        return;
    const QString nome
        = MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
    if (nome.isEmpty()) {
        ExibeMsg(QStringLiteral("Vendedor não encontrado."), QStringLiteral("ERRO CÓD. FUNCIONÁRIO"), MsgErro);
        C_CodVendedor->setFocus();
    }
    C_NomeVendedor->setText(nome);
}

// When the search yields no client the tab stays untouched. The code goes into its field before
// the load, because the load reads the fields back and, for the client already shown, stops right
// after that.
void TF_VenOS2::pesquisaCliente()
{
    const std::optional<int> codigo = ClientePelaPesquisaOS(C_Pesquisa1b->text());
    if (!codigo)
        return;
    C_CodCliente->setText(QString::number(*codigo));
    CarregaDadosDoClienteParaFormularioPed(*codigo);
}

// No result leaves everything alone, and an invalid number is shown again with the focus returned
// to it. A number belonging to a registered client loads that client.
void TF_VenOS2::saidaCpfCnpj()
{
    const std::optional<CpfCnpjOS> achado = ClientePeloCpfCnpjOS(C_CPF_CGC->text());
    if (!achado)
        return;
    C_CPF_CGC->setText(achado->texto);
    if (!achado->valido) {
        C_CPF_CGC->setFocus();
        return;
    }
    if (achado->cliente > 1) {
        C_CodCliente->setText(QString::number(achado->cliente));
        CarregaDadosDoClienteParaFormularioPed(achado->cliente);
        return;
    }
    // A valid number without a client of its own makes the order one for code 1, "CONSUMIDOR". The
    // other fields, the number included, keep what was typed because the tab is read first.
    lerCliente();
    m_doc.cliente.codigo = 1;
    m_doc.cliente.nome = QStringLiteral("CONSUMIDOR");
    mostrarCliente();
}

void TF_VenOS2::BtnCodigoCidadeBClick()
{
    if (const std::optional<MunicipioEscolhido> municipio = Consulta_Municipio()) {
        // The comparison is case-sensitive, so "Campinas" against "CAMPINAS" also brings the
        // notice. It only informs: the name is replaced either way.
        if (C_CidadeB->text().trimmed() != municipio->nome.trimmed())
            ExibeMsg(QStringLiteral("Observe que o nome da cidade será alterado agora, |conforme o código de "
                                    "município escolhido"),
                QStringLiteral("NOME CIDADE / CÓD MUNICÍPIO"), MsgInformacao);
        C_CidadeB->setText(municipio->nome);
        C_CodigoCidadeB->setText(municipio->codigo);
    }
    C_CodigoCidadeB->setFocus();
}

// Replaces the register for all service-order screens at once; an empty function turns "Cad
// Clientes" into a button that does nothing.
void TF_VenOS2::definirCadastroCliente(std::function<void()> cadastro)
{
    cadastroClienteOS() = std::move(cadastro);
}

void TF_VenOS2::CadClientesClick()
{
    // With no register installed the right isn't even checked, as the first test ends the
    // condition.
    if (!cadastroClienteOS() || !Verifica_Acesso(QStringLiteral("CLI_CONS"), true))
        return;
    // Emptied beforehand so that a code left from an earlier use can't be taken for a client saved
    // now.
    Codigo_Cliente_Retorno().clear();
    cadastroClienteOS()();
    // The client the register saved goes to the order, as on the sales order (nothing when none was saved).
    bool ok = false;
    // Reads the code and empties the hand-over in one step. The register must have finished when
    // its call returns, since nothing waits for a later save; empty text fails the conversion and
    // changes nothing.
    const int codigo = std::exchange(Codigo_Cliente_Retorno(), QString()).trimmed().toInt(&ok);
    // Forced, because the register may have changed the very client already on the tab, whose code
    // would be the same.
    if (ok && codigo > 0)
        CarregaDadosDoClienteParaFormularioPed(codigo, true);
}

} // namespace pellurix
