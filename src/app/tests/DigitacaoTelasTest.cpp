// Texts no column expects, typed into every field of every screen that searches or takes a code, and into
// every look-up: nothing raises, nothing tells a database failure, the screen stays usable.
#include "config/forms/TF_ConfigPrincipal.h"
#include "finance/cash/forms/TF_Ad_Cartoes.h"
#include "finance/cash/forms/TF_LotesDeCartoes.h"
#include "finance/cash/forms/TF_ValesFuncionarios.h"
#include "registry/people_fiscal_finance/forms/ConsultasFiscais.h"
#include "registry/people_fiscal_finance/forms/ConsultasPessoas.h"
#include "registry/people_fiscal_finance/forms/TF_AliqICM.h"
#include "registry/people_fiscal_finance/forms/TF_Bancos.h"
#include "registry/people_fiscal_finance/forms/TF_CFOP.h"
#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
#include "registry/people_fiscal_finance/forms/TF_ContasCaixa.h"
#include "registry/people_fiscal_finance/forms/TF_Dolar.h"
#include "registry/people_fiscal_finance/forms/TF_Filiais.h"
#include "registry/people_fiscal_finance/forms/TF_Fornece.h"
#include "registry/people_fiscal_finance/forms/TF_Funcionarios.h"
#include "registry/people_fiscal_finance/forms/TF_NatOperacao.h"
#include "registry/people_fiscal_finance/forms/TF_PlanosDePagamentos.h"
#include "registry/people_fiscal_finance/forms/TF_Tributos.h"
#include "registry/products/forms/ConsultasProdutos.h"
#include "registry/products/forms/TF_CadastrosClassificacao.h"
#include "registry/products/forms/TF_LeituraCodBarras.h"
#include "registry/products/forms/TF_NCM.h"
#include "registry/products/forms/TF_ProReaj.h"
#include "registry/products/forms/TF_Produto_Expresso.h"
#include "registry/products/forms/TF_Produtos.h"
#include "registry/products/forms/TF_SubProduto.h"
#include "sales/consultation/forms/ConsultasTablet.h"
#include "sales/consultation/forms/TF_Cons_VenOrca.h"
#include "sales/consultation/forms/TF_DI_VenOrca.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/forms/TF_VenOrcCliente.h"
#include "services/forms/ConsultasServicos.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/TF_CadastroPadrao.h"
#include "shell/logon/forms/TF_MudarSenha.h"
#include "shell/logon/forms/TF_Senha.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/DigitacaoTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>

namespace pellurix {
namespace {

// Drives screens and look-ups through their input fields, with answers to message boxes supplied
// by an object the fixture installs. The first test walks a table of factories, shows one window
// at a time and passes it to digitarEmTudo, which types, runs the filters and checks the recorded
// messages after each text. Registers get a second pass once novo has opened a new record. The
// second test works by look-up name instead, so the registrations have to run before the names are
// used. Both share the fixture's message recorder, which is emptied between steps so that a
// failure belongs to one step.
class DigitacaoTelas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        auto livres = std::make_unique<MensagensLivres>();
        // The raw pointer is taken before the move, because the move leaves livres empty.
        m_livres = livres.get();
        trocarMensagens(std::move(livres));
    }
    // "Novo" of a register: its questions ("do you agree ...") answered yes.
    template <class T> void novo(T& cadastro)
    {
        // Yes applies to this one click. EXPECT_NO_THROW catches an exception and carries on, so
        // the answer goes back to no even when the click raises, and questions asked during later
        // typing are declined.
        m_livres->respostaPergunta = RespSim;
        EXPECT_NO_THROW(cadastro.BtnNovoClick());
        m_livres->respostaPergunta = RespNao;
        // Messages from opening the record are dropped here, otherwise the first text typed next
        // would be charged with them.
        mensagens().limpar();
    }
    // Borrowed, not owned: ownership went to trocarMensagens. It is null until SetUp has run, so
    // novo can't be called earlier.
    MensagensLivres* m_livres = nullptr;
    void TearDown() override
    {
        // Whatever the typing asked was answered as closing the box would: only failures count here.
        mensagens().limpar();
        consultas().limpar();
        entradas().limpar();
        BancoTeste::TearDown();
    }
};

// Holds a factory rather than a window, so each screen is built only when its turn comes and is
// gone before the next one.
struct TelaDigitada {
    const char* nome;
    std::function<QWidget*()> criar;
    bool cadastro = false; // a register: its fields are typed into while browsing and while a new record is typed
};

// The flag defaults to true here but to false in the struct. True is valid only for a T derived
// from TF_CadastroPadrao, because the test later downcasts the window without a run-time check.
template <class T> TelaDigitada tela(const char* nome, bool cadastro = true)
{
    return { nome, [] { return static_cast<QWidget*>(new T()); }, cadastro };
}

// Types every text into every field the screen takes typing in now.
void digitarEmTudo(QWidget& janela, const char* tela, MensagensRoteirizadas& mensagens, int& campos)
{
    for (QLineEdit* campo : camposDigitaveis(janela)) {
        // Typing can make the screen delete the field; the QPointer then turns null, where the raw
        // pointer would dangle.
        const QPointer<QLineEdit> vivo(campo);
        // Counts fields, not texts, and adds up over passes: a field open in both passes of a
        // register counts twice.
        ++campos;
        for (const QString& texto : textosDigitados()) {
            // Checked again before each text, since the previous one may have removed, disabled or
            // locked the field. The break gives up this field only; the outer loop goes on to the
            // next.
            if (!vivo || !vivo->isEnabled() || vivo->isReadOnly())
                break;
            // Built before typing, while the field surely still exists to give its name. Texts are
            // cut to 40 characters, so a 300-character one doesn't flood the failure output.
            SCOPED_TRACE(
                std::string(tela) + "." + vivo->objectName().toStdString() + " <- " + texto.left(40).toStdString());
            EXPECT_NO_THROW(digitarNoCampo(*vivo, texto));
            EXPECT_NO_THROW(acionarFiltros(janela));
            const QStringList falhas = falhasDeBanco(mensagens);
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
            // Emptied after each text, so a failure is reported once, under the trace of the text
            // that caused it.
            mensagens.limpar();
        }
    }
}

TEST_F(DigitacaoTelas, TextosLongosAcentosAspasECuringaEmCadaCampoDeCadaTela)
{
    // A new screen has to be added by hand. Entries with false get a single pass; those made by
    // tela get two.
    const TelaDigitada telas[] = {
        { "TF_Ped010_Dados_Entra", [] { return static_cast<QWidget*>(new TF_Ped010_Dados_Entra()); }, false },
        { "TF_Cons_VenOrca", [] { return static_cast<QWidget*>(new TF_Cons_VenOrca()); }, false },
        { "TF_DI_VenOrca", [] { return static_cast<QWidget*>(new TF_DI_VenOrca()); }, false },
        { "TF_Produto_Expresso", [] { return static_cast<QWidget*>(new TF_Produto_Expresso()); }, false },
        { "TF_VenOrcCliente", [] { return static_cast<QWidget*>(new TF_VenOrcCliente()); }, false },
        { "TF_LeituraCodBarras", [] { return static_cast<QWidget*>(new TF_LeituraCodBarras()); }, false },
        { "TF_ConfigPrincipal", [] { return static_cast<QWidget*>(new TF_ConfigPrincipal()); }, false },
        { "TF_Senha", [] { return static_cast<QWidget*>(new TF_Senha()); }, false },
        { "TF_MudarSenha", [] { return static_cast<QWidget*>(new TF_MudarSenha()); }, false },
        tela<TF_Clientes>("TF_Clientes"),
        tela<TF_Fornece>("TF_Fornece"),
        tela<TF_Transportadora>("TF_Transportadora"),
        tela<TF_Funcionarios>("TF_Funcionarios"),
        tela<TF_ContasCaixa>("TF_ContasCaixa"),
        tela<TF_Bancos>("TF_Bancos"),
        tela<TF_ContasBancarias>("TF_ContasBancarias"),
        tela<TF_PlanosDePagamentos>("TF_PlanosDePagamentos"),
        tela<TF_CFOP>("TF_CFOP"),
        tela<TF_NatOperacao>("TF_NatOperacao"),
        tela<TF_Filiais>("TF_Filiais"),
        tela<TF_Tributos>("TF_Tributos"),
        tela<TF_AliqICM>("TF_AliqICM"),
        tela<TF_NCM>("TF_NCM"),
        tela<TF_GruposDeProdutos>("TF_GruposDeProdutos"),
        tela<TF_SubGruposDeProd>("TF_SubGruposDeProd"),
        tela<TF_Medidas>("TF_Medidas"),
        tela<TF_GrupoDePrecos>("TF_GrupoDePrecos"),
        tela<TF_GrupoDeComissao>("TF_GrupoDeComissao"),
        tela<TF_SubProduto>("TF_SubProduto"),
        tela<TF_ValesFuncionarios>("TF_ValesFuncionarios"),
        tela<TF_Ad_Cartoes>("TF_Ad_Cartoes"),
        tela<TF_LotesDeCartoes>("TF_LotesDeCartoes"),
        tela<TF_Dolar>("TF_Dolar"),
        { "TF_ProReaj", [] { return static_cast<QWidget*>(new TF_ProReaj()); }, false },
    };
    for (const TelaDigitada& t : telas) {
        SCOPED_TRACE(t.nome);
        std::unique_ptr<QWidget> janela(t.criar());
        janela->resize(1100, 800);
        // A window that can't be shown ends the whole test here, so the screens after it in the
        // table aren't tried.
        ASSERT_TRUE(mostrarAtiva(*janela));
        // Declared after janela, so it is destroyed first and the window it points to outlives it.
        FechaDialogos fecha(janela.get());
        int campos = 0;
        digitarEmTudo(*janela, t.nome, mensagens(), campos);
        if (t.cadastro) {
            novo(*static_cast<TF_CadastroPadrao*>(janela.get()));
            // The fields are collected afresh, so those that became editable with the new record
            // are included.
            digitarEmTudo(*janela, t.nome, mensagens(), campos);
        }
        // With no fields the typing loop would do nothing and the screen would pass untested.
        EXPECT_GT(campos, 0) << "a screen without a field to type in";
        janela->hide();
    }
    // The product register keeps its own new-product button.
    {
        // Handled outside the table because novo is called here with the concrete type, with no
        // downcast to TF_CadastroPadrao.
        TF_Produtos produtos;
        produtos.resize(1100, 800);
        ASSERT_TRUE(mostrarAtiva(produtos));
        FechaDialogos fecha(&produtos);
        int campos = 0;
        digitarEmTudo(produtos, "TF_Produtos", mensagens(), campos);
        novo(produtos);
        digitarEmTudo(produtos, "TF_Produtos", mensagens(), campos);
        EXPECT_GT(campos, 0);
    }
}

TEST_F(DigitacaoTelas, TextosLongosAcentosAspasECuringaEmCadaConsulta)
{
    registrarConsultasPessoas();
    registrarConsultasFiscais();
    registrarConsultasProdutos();
    registrarConsultasServicos();
    registrarConsultasTablet();
    consultas().abrirFormulariosRegistrados();
    // The names are plain strings that the compiler can't check against the registrations above,
    // and a new look-up is covered only once its name is added here.
    esperarConsultasAceitamTextos(
        { "TF_Cons_Vendedor", "TF_Cons_Tecnico", "TF_Cons_Entregador", "TF_Cons_Filiais", "TF_Cons_NatOper",
            "TF_Cons_Fornece", "TF_Cons_Clientes", "TF_Cons_Funcionarios", "TF_Cons_ContasCaixa", "TF_Cons_Bancos",
            "TF_Cons_Cidades", "TF_Cons_ContasBancarias", "TF_Cons_PlanosDePagamentos", "TF_Cons_Transportadora",
            "TF_Cons_GruposDeContasCaixa", "TF_Cons_SubGruposDeContasCaixa", "TF_Cons_GruposDeSGdeContasCaixa",
            "TF_Cons_GruposDeClientes", "TF_Cons_CentroDeCustos", "TF_Cons_Tributos", "TF_Cons_Produtos_PC",
            "TF_Cons_SubGruposDeProd", "TF_Cons_GruposDeProdutos", "TF_Cons_GruposDePreco", "TF_Cons_GrDeComissao",
            "TF_Cons_Medidas", "TF_Cons_Servicos", "TF_Cons_NCM", "TF_Cons_SubProduto", "TF_Cons_AndaOS",
            "TF_Cons_GruposDeServicos", "TF_Cons_Vendedor_Tablet", "TF_Cons_Entregador_Tablet", "TF_Cons_AliqICMS",
            "TF_Cons_NatOperacao" },
        mensagens());
}

} // namespace
} // namespace pellurix
