/*
 * Describes the printed form of the registry listings, the client listings and the audit report,
 * and registers each under a name. Fixed listings are handed over as finished models through
 * Registra_Listagem. The client and audit layouts depend on options chosen on screen, so they are
 * registered as functions that receive DadosLayout, build the model on each call and pass it to
 * Monta_Listagem. A model holds either columns or a card of labelled fields, and both take their
 * contents from ValorDaLinha functions that read one row by field name.
 */
#include "reports/listings/forms/LayoutsListagens.h"

#include "reports/frame/forms/ModeloListagem.h"
#include "reports/listings/ListagensCadastro.h"

#include <QDate>

namespace pellurix::relatorios {
namespace {

constexpr auto kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kDireita = Qt::AlignRight | Qt::AlignVCenter;

// Titles come in as UTF-8 literals, since many carry accents; fromUtf8 keeps them intact whatever
// the system's locale. The alignment defaults to the left, and the code columns ask for the right.
ColunaListagem col(const char* titulo, qreal largura, ValorDaLinha valor, Qt::Alignment alinhamento = kEsquerda)
{
    return colunaDoValor(QString::fromUtf8(titulo), largura, std::move(valor), alinhamento);
}

// The card counterpart of col: a caption, a value and a width, with no alignment to choose.
CampoFicha ficha(const char* rotulo, ValorDaLinha valor, qreal largura)
{
    return CampoFicha { QString::fromUtf8(rotulo), std::move(valor), largura };
}

// Card listings pass an empty column list and fill m.ficha afterwards. Callers that give no labels
// get C_Titulo alone, so a layout printing further labels has to list them, and whoever fills
// DadosLayout::rotulos must use the same names.
ModeloListagem modelo(
    const char* titulo, QList<ColunaListagem> colunas, QStringList rotulos = { QStringLiteral("C_Titulo") })
{
    ModeloListagem m;
    m.titulo = QString::fromUtf8(titulo);
    m.rotulos = std::move(rotulos);
    m.colunas = std::move(colunas);
    return m;
}

void registraCadastros()
{
    // Field names such as CODIGO must match the columns of the query that feeds the listing. The
    // registered name is the key by which the layout is found, so renaming it here means renaming
    // it wherever it is asked for.
    Registra_Listagem(QStringLiteral("Listagem_GR_Serv"),
        modelo("Grupo de Serviços",
            { col("Código", 25, campo(QStringLiteral("CODIGO")), kDireita),
                col("Nome", 120, campo(QStringLiteral("NOME"))) }));
    Registra_Listagem(QStringLiteral("Listagem_subgrupo_produtos"),
        modelo("Sub-grupo de produtos",
            { col("Código", 25, campoComZeros(QStringLiteral("CODIGO"), 4), kDireita),
                col("Nome grupo", 120, campo(QStringLiteral("NOME"))) }));
    Registra_Listagem(QStringLiteral("Listagem_grupo_produtos"),
        modelo("Grupo de produtos",
            { col("Código", 25, campoComZeros(QStringLiteral("CODIGO"), 4), kDireita),
                col("Nome grupo", 120, campo(QStringLiteral("NOME"))) }));
    {
        // A card instead of a table, because an employee has too many fields for one line of
        // columns. Each inner list keeps related fields together, and the widths within one list
        // add up to 190 at most, as in 100 + 60 + 30 for the address.
        ModeloListagem m = modelo("Funcionarios", {});
        m.ficha = {
            { ficha("Codigo :", campoComZeros(QStringLiteral("CODIGO"), 3), 35),
                ficha("Nome do funcionário :", campo(QStringLiteral("NOME")), 155) },
            { ficha("Endereco :", campo(QStringLiteral("ENDERECO")), 100),
                ficha("Cidade :", campo(QStringLiteral("CIDADE")), 60),
                ficha("Uf :", campo(QStringLiteral("ESTADO")), 30) },
            { ficha("Telefone :", campo(QStringLiteral("FONE")), 60),
                ficha("Celular :", campo(QStringLiteral("CELULAR")), 60),
                ficha("Cep :", campo(QStringLiteral("CEP")), 40) },
            { ficha("Dt de nascimento  :", campo(QStringLiteral("DATA_NASCIMENTO")), 60),
                ficha("Dt de admi. :", campo(QStringLiteral("DATA_ADMISSAO")), 60),
                ficha("Dt da ult. férias :", campo(QStringLiteral("DATA_ULTIMA_FERIAS")), 70) },
            { ficha("Limite Vale:", campoDinheiro(QStringLiteral("LIMITE_VALE")), 60),
                ficha("Salario :", campoDinheiro(QStringLiteral("SALARIO")), 60) },
        };
        Registra_Listagem(QStringLiteral("Listagem_funcionarios"), m);
    }
    // Overrides the default labels, as this layout has a second title, C_Titulo1, besides
    // C_Titulo.
    Registra_Listagem(QStringLiteral("Planos_pagto"),
        modelo("Planos de pagamento",
            { col("Código do plano", 30, campoComZeros(QStringLiteral("CODIGO_PLANO"), 3), kDireita),
                col("Nome do plano : ", 90, campo(QStringLiteral("NOME"))),
                colunaDinheiro(QStringLiteral("Valor minino da compra :"), 45, QStringLiteral("VALOR_MINIMO"), true) },
            { QStringLiteral("C_Titulo"), QStringLiteral("C_Titulo1") }));
    Registra_Listagem(QStringLiteral("Listagem_Bancos"),
        modelo("Bancos",
            { col("Nr. Banco", 25, campoComZeros(QStringLiteral("CODIGO"), 3), kDireita),
                col("Código do banco", 120, campo(QStringLiteral("NOME"))) }));
    Registra_Listagem(QStringLiteral("Listagem_transportadora"),
        modelo("Transportadora",
            { col("Código", 18, campo(QStringLiteral("CODIGO")), kDireita),
                col("Nome transportadora", 65, campo(QStringLiteral("NOME"))),
                col("Endereco", 75, campo(QStringLiteral("ENDERECO"))),
                col("Fone", 32, campo(QStringLiteral("FONE1"))) }));
    // The last three columns pass the stored value through a Nome_ function, so the page shows the
    // text that function returns instead of the raw field. The widths 20 + 95 + 25 + 25 + 25 make
    // 190.
    Registra_Listagem(QStringLiteral("Listagem_Plano_Contas"),
        modelo("Plano de Contas",
            { col("Conta", 20, campo(QStringLiteral("CONTA")), kDireita),
                col("Nome Conta", 95, campo(QStringLiteral("NOME"))),
                col("Tipo", 25, campoTraduzido(QStringLiteral("TIPO"), &Nome_Tipo_Conta)),
                col("Receita", 25, campoTraduzido(QStringLiteral("RECEITA"), &Nome_Receita_Conta)),
                col("So gerencial", 25, campoTraduzido(QStringLiteral("SO_GERENCIAL"), &Nome_Gerencial_Conta)) }));
    {
        // Built like the employee card: no columns, fields in groups whose widths stay within 190,
        // for instance 35 + 155 in the first.
        ModeloListagem m = modelo("Fornecedores", {});
        m.ficha = {
            { ficha("Codigo :", campoComZeros(QStringLiteral("CODIGO"), 3), 35),
                ficha("Nome do fornecedor :", campo(QStringLiteral("NOME")), 155) },
            { ficha("Endereco :", campo(QStringLiteral("ENDERECO")), 100),
                ficha("Bairro :", campo(QStringLiteral("BAIRRO")), 90) },
            { ficha("Cidade :", campo(QStringLiteral("CIDADE")), 80),
                ficha("Uf :", campo(QStringLiteral("ESTADO")), 20), ficha("Cep :", campo(QStringLiteral("CEP")), 40) },
            { ficha("Fone 1 :", campo(QStringLiteral("TELEFONE1")), 60),
                ficha("Fone 2 :", campo(QStringLiteral("TELEFONE2")), 60),
                ficha("Fax :", campo(QStringLiteral("FAX")), 60) },
            { ficha("CGC :", campo(QStringLiteral("CGC_CPF")), 70),
                ficha("Insc. Estadual / RG :", campo(QStringLiteral("INSC_ESTADUAL_RG")), 80) },
            { ficha("Contato :", campo(QStringLiteral("CONTATO")), 120) },
        };
        Registra_Listagem(QStringLiteral("Listagem_fornece"), m);
    }
    Registra_Listagem(QStringLiteral("Listagem_Nat_de_operacao"),
        modelo("Natureza de Operação",
            { col("Código", 20, campo(QStringLiteral("CODIGO_NATUREZA")), kDireita),
                col("Tipo", 45, campo(QStringLiteral("TIPO"))), col("Nome", 125, campo(QStringLiteral("NOME"))) }));
}

// The client name column prints the company or the fantasy name, and the contact of a person or a company.
ValorDaLinha nomeCliente(const DadosLayout& d)
{
    // The option is read while the layout is being built, so the returned function holds just a
    // field name and does not depend on d afterwards. A missing option converts to false and gives
    // NOME.
    const bool fantasia = d.opcoes.value(QStringLiteral("fantasia")).toBool();
    return campo(fantasia ? QStringLiteral("NOME_FANTASIA") : QStringLiteral("NOME"));
}

// Decides row by row, since one listing can mix persons and companies. PESSOA equal to J takes
// CONTATO_PJ; anything else, a blank included, takes CONTATO_PF.
ValorDaLinha contatoCliente()
{
    return [](const LinhasRelatorio& l, int linha) {
        return l.texto(linha, QStringLiteral("PESSOA")) == QLatin1String("J")
            ? l.texto(linha, QStringLiteral("CONTATO_PJ"))
            : l.texto(linha, QStringLiteral("CONTATO_PF"));
    };
}

// Must read the same option as nomeCliente, otherwise the heading would name one kind of name
// above a column showing the other.
QString tituloNomeCliente(const DadosLayout& d)
{
    return d.opcoes.value(QStringLiteral("fantasia")).toBool() ? QStringLiteral("Nome Cliente - Fantasia")
                                                               : QStringLiteral("Nome Cliente - Razão");
}

void registraClientes()
{
    // Shared by both client layouts. The lambdas capture the list by value because they are called
    // after this function has returned and its local is gone.
    const QStringList rotulos
        = { QStringLiteral("C_Titulo"), QStringLiteral("C_Titulo2"), QStringLiteral("L_Periodo") };
    // The widths 15 + 60 + 24 + 24 + 22 + 20 + 25 make 190, so widening one column means narrowing
    // another to keep the total.
    Registra_Layout(QStringLiteral("Listagem_Cadastro_Basico_Cliente"), [rotulos](const DadosLayout& d) {
        ModeloListagem m = modelo("Clientes - Cadastro Básico",
            { col("Código", 15, campo(QStringLiteral("CODIGO_CLIENTE")), kDireita), col("", 60, nomeCliente(d)),
                col("Fone 1", 24, campo(QStringLiteral("FONE1"))), col("Fone 2", 24, campo(QStringLiteral("FONE2"))),
                col("Fax", 22, campo(QStringLiteral("FAX"))),
                col("Aniversário", 20, campo(QStringLiteral("DATA_ANIVER"))), col("Contato", 25, contatoCliente()) },
            rotulos);
        // Index 1 is the name column, created above with an empty title because col takes a
        // literal while this heading is chosen at run time. Inserting a column before it would put
        // the heading over the wrong data.
        m.colunas[1].titulo = tituloNomeCliente(d);
        return Monta_Listagem(m, d);
    });
    Registra_Layout(QStringLiteral("Listagem_Cadastro_Detalha_Cliente"), [rotulos](const DadosLayout& d) {
        ModeloListagem m = modelo("Clientes - Relatório Detalhado", {}, rotulos);
        m.ficha = {
            { ficha("Código", campo(QStringLiteral("CODIGO_CLIENTE")), 25), ficha("", nomeCliente(d), 85),
                ficha("Grupo", campo(QStringLiteral("CODIGO_GRUPO")), 25) },
            { ficha("Fone 1", campo(QStringLiteral("FONE1")), 50), ficha("Fone 2", campo(QStringLiteral("FONE2")), 50),
                ficha("Fax", campo(QStringLiteral("FAX")), 50) },
            { ficha("Nome Fantasia.:", campo(QStringLiteral("NOME_FANTASIA")), 100),
                ficha("Contato", contatoCliente(), 90) },
            { ficha("End.:", campo(QStringLiteral("ENDERECO")), 100),
                ficha("Bair.:", campo(QStringLiteral("BAIRRO")), 90) },
            { ficha("Cid.:", campo(QStringLiteral("CIDADE")), 80), ficha("UF.:", campo(QStringLiteral("ESTADO")), 20),
                ficha("Ult. Compr.:", campo(QStringLiteral("DATA_ULTIMA_COMPRA")), 50) },
            { ficha("CNPJ / CPF.:", campo(QStringLiteral("CGC_CPF")), 80),
                ficha("Iscr. Estadual / RG.:", campo(QStringLiteral("IE_RG")), 90) },
        };
        // Group 0, field 1 is the client name, left without a caption above for the same reason;
        // moving that field means changing these indexes.
        m.ficha[0][1].rotulo = tituloNomeCliente(d) + QLatin1Char(':');
        return Monta_Listagem(m, d);
    });
}

void registraAuditoria()
{
    Registra_Layout(QStringLiteral("Auditoria_geral"), [](const DadosLayout& d) {
        // The history takes 131 of the total of 190, leaving 59 for the other four columns. Column
        // order matters below, where the history is addressed as index 3.
        ModeloListagem m = modelo("AUDITORIA DE ACESSOS NO SISTEMA",
            { col("Data", 18,
                  [](const LinhasRelatorio& l, int i) {
                      // Formats the date with a two-digit year, so 5 March 2024 prints as
                      // 05/03/24. A value that is no date gives an empty text.
                      return l.valor(i, QStringLiteral("DATA")).toDate().toString(QStringLiteral("dd/MM/yy"));
                  }),
                col("Hora", 16, campo(QStringLiteral("HORA"))), col("Acesso", 13, campo(QStringLiteral("ACAO"))),
                col("Histórico", 131, campo(QStringLiteral("HISTORICO"))),
                col("Usu.", 12, campoComZeros(QStringLiteral("CODIGO_USUARIO"), 3), kDireita) },
            { QStringLiteral("C_Periodo"), QStringLiteral("C_Titulo"), QStringLiteral("ppLabel1") });
        // The history keeps the column's whole text, wrapped.
        m.colunas[3].memo = true;
        // TF_Auditor::atualiza sets this option from the same flag that makes Consulta_Auditoria
        // sort by user first. Grouping on rows in date order would split one user over many
        // groups.
        if (d.opcoes.value(QStringLiteral("agruparPorUsuario")).toBool()) {
            m.chaveGrupo = campo(QStringLiteral("NOME"));
            m.tituloGrupo = [](const LinhasRelatorio& l, int i) {
                // Pads the code to three digits, 7 becoming 007, while a longer code such as 1234
                // is kept whole. Both fields come from the aliases Nome and Codigo_Usuario in the
                // SELECT.
                return l.texto(i, QStringLiteral("NOME"))
                    + QStringLiteral("   Operações Executadas por este usúario : ")
                    + l.texto(i, QStringLiteral("CODIGO_USUARIO")).rightJustified(3, QLatin1Char('0'));
            };
        }
        return Monta_Listagem(m, d);
    });
}

} // namespace

// The single entry point for the helpers above. They share no state, so their order is free, but a
// new group of layouts has to be called from here to be registered.
void registrarLayoutsListagens()
{
    registraCadastros();
    registraClientes();
    registraAuditoria();
}

} // namespace pellurix::relatorios
