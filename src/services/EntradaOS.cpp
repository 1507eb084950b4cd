/*
 * Holds the rules behind the service-order entry screen, from the check before it opens to the
 * question asked on leaving it. The item functions fill and check single grid lines;
 * ProsseguirParaCliente then settles the document's type and salesperson, ProsseguirParaFechamento
 * checks the header and client, and Concluir_OS checks the payment and saves. The two steps share
 * an EstadoEntradaOS, which remembers the chosen type, the last client that passed the overdue
 * check and the refused grid line. A refused step returns false and, in most cases, tells the
 * screen through foco which field to go to. The salon confirmation is a callback that has to be
 * installed beforehand.
 */
#include "services/EntradaOS.h"

#include "finance/receivables_payables/ContasVencidasCliente.h"
#include "services/ConfirmacaoOS.h"
#include "services/FechamentoOS.h"
#include "services/GravacaoOS.h"
#include "shared/caixa/ChequesDevolvidos.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/estoque/Estoque.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/texto/ValidacaoCampos.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {
const QString kTituloAbrir = QStringLiteral("ERRO ABRIR TELA DE O.S.");
const QString kTituloProfissional = QStringLiteral("ERRO CÓD. PROFISSIONAL");
const QString kProfissionalObrigatorio = QStringLiteral("Profissional deve ser informado.|Pressione \"F6\"");

// Returns false in every case, so that a check can show its message, set the focus and leave the
// step in a single return statement.
bool recusaPasso(const QString& texto, const QString& titulo, CampoOS& foco, CampoOS campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    foco = campo;
    return false;
}

// The result is trimmed, so comparisons with flags such as "S" or "J" do not depend on blanks
// around the stored value.
QString campoDe(const QString& tabela, const QString& chave, const QString& valor, const QString& coluna)
{
    return MostraCampo_Txt(tabela, chave, valor, coluna).trimmed();
}

// Existence is judged by reading the key column back: an empty answer means there is no such row.
// A blank key is answered false without a lookup.
bool existeEntradaOS(const QString& tabela, const QString& chave, const QString& valor)
{
    return !valor.trimmed().isEmpty() && !campoDe(tabela, chave, valor.trimmed(), chave).isEmpty();
}

// Zero stands for "none" in the technician and salesperson fields, so it is never taken as an
// existing employee.
bool funcionarioExiste(int codigo)
{
    return codigo > 0 && existeEntradaOS(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(codigo));
}

// No row and a NULL both give zero. The NULL case matters for sum() and max(), which return one
// row holding NULL when nothing matches.
Decimal primeiroDecimal(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(sql, valores);
    return q.next() && !q.value(0).isNull() ? decimalDoCampo(q, 0) : Decimal();
}

// The overdue-receivables alert for a client that has not passed it yet (the consumer passes).
bool clienteValidado(const DocumentoOS& d, EstadoEntradaOS& estado)
{
    const QString codigo = QString::number(d.cliente.codigo);
    const int encontrado = campoDe(
        QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), codigo, QStringLiteral("CODIGO_CLIENTE"))
                               .toInt();
    // Only the last client that passed is remembered. Going on again with the same client does not
    // repeat the alert, but changing from client 5 to 8 and back to 5 does. A refused client is
    // not remembered, so the check runs again on the next try.
    if (encontrado == estado.ultimoClienteValidado)
        return true;
    if (!Validar_contas_a_receber_do_cliente(codigo, d.tipoEfetivo()))
        return false;
    estado.ultimoClienteValidado = encontrado;
    return true;
}

ConfirmacaoParceiroOS& confirmacaoInstalada()
{
    // One callback for the whole program, created empty on first use. It is returned by reference
    // because definirConfirmacaoParceiroOS assigns through it.
    static ConfirmacaoParceiroOS confirmacao;
    return confirmacao;
}

} // namespace

// The registry must hold both the product and the service under the exact name SERVIÇO, with its
// capitals and cedilla; only blanks around the name are forgiven.
bool ExisteProdutoServicoInicial()
{
    const QString nomeProduto
        = campoDe(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), kProdutoServico, QStringLiteral("NOME"));
    const bool temProduto = existeEntradaOS(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), kProdutoServico);
    const QString nomeServico = campoDe(
        QStringLiteral("SERVICOS"), QStringLiteral("CODIGO"), QStringLiteral("1"), QStringLiteral("DESCRICAO"));
    const bool temServico = existeEntradaOS(QStringLiteral("SERVICOS"), QStringLiteral("CODIGO"), QStringLiteral("1"));
    // The first failing condition wins, so the user sees one message at a time: product missing,
    // product misnamed, service missing, service misnamed. Testing existence before the name keeps
    // a missing row from being reported as a wrong name.
    QString falta;
    if (!temProduto)
        falta = QStringLiteral(
            "Para abrir tela de OS, tem que haver no cadastro de produtos, o produto [000000001.98] = [SERVIÇO]");
    else if (nomeProduto != QStringLiteral("SERVIÇO"))
        falta = QStringLiteral("Para abrir tela de OS, o produto [000000001.98] tem que ter o nome = [SERVIÇO]");
    else if (!temServico)
        falta
            = QStringLiteral("Para abrir tela de OS, tem que haver no cadastro de servicos, o servico [1] = [SERVIÇO]");
    else if (nomeServico != QStringLiteral("SERVIÇO"))
        falta = QStringLiteral("Para abrir tela de OS, o servico [1] tem que ter o nome = [SERVIÇO]");
    if (falta.isEmpty())
        return true;
    ExibeMsg(falta, kTituloAbrir, MsgErro);
    return false;
}

// The clock values come in as parameters, so the result depends only on them, the configuration,
// the cash date and the session. The document starts with the consumer as client and with key 0,
// which marks it as not yet saved.
DocumentoOS NovoDocumentoOS(const QDate& hoje, const QTime& agora)
{
    DocumentoOS d;
    const bool dataDoCaixa
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-Data_Caixa"), false).trimmed()
        == QLatin1String("S");
    // With the cash-date setting on, a cash date that cannot be read falls back to today, so the
    // order does not start without a date.
    d.data = dataDoCaixa ? lerData(Data_Caixa()).value_or(hoje) : hoje;
    // Rebuilt from its parts to drop the milliseconds.
    d.hora = QTime(agora.hour(), agora.minute(), agora.second());
    d.filial = sessao().iCodigoFilial > 0 ? sessao().iCodigoFilial : 1;
    d.andamento = 1;
    d.cliente.codigo = 1;
    d.cliente.nome = QStringLiteral("CONSUMIDOR");
    d.tecnicoPorItem
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-SelecionarVendedorTecnico"), false).trimmed()
        == QLatin1String("S");
    return d;
}

QString TituloJanelaOS(const DocumentoOS& d)
{
    const QString sigla
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-SiglaRepresentativa"), false).trimmed();
    // The four texts go through a single arg() call, which replaces them all at once; with chained
    // calls, a client name containing "%3" would itself be filled in. A new order shows no number:
    // with the setting "OS" it reads "(OS ) (CONSUMIDOR) (Itens = 0) (F_VenOS2)".
    return QStringLiteral("(%1 %2) (%3) (Itens = %4) (F_VenOS2)")
        .arg(sigla, d.chave == 0 ? QString() : d.numero, d.cliente.nome.trimmed(), QString::number(d.itens.size()));
}

// Accepts lower case and surrounding blanks, as ItemOS::servico() and peca() do, but leaves the
// typed text as it is.
bool ValidaTipoItemOS(const QString& tipo)
{
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("P") || t == QLatin1String("S"))
        return true;
    ExibeMsg(QStringLiteral("Coluna P/S deve ser digitado P ou S"), QStringLiteral("ERRO ITEM"), MsgErro);
    return false;
}

bool CabeMaisUmItemOS(int linhas)
{
    const std::optional<int> limite = Limite_Itens_OS();
    // A count equal to the limit still passes: with a limit of 10, 10 lines are accepted and 11
    // refused. Without a configured limit the count is not checked.
    if (!limite || linhas <= *limite)
        return true;
    ExibeMsg(QStringLiteral("Número máximo de itens permitido na configuração é : ") + QString::number(*limite)
            + QStringLiteral("|Impossível incluir novo item !"),
        QStringLiteral("ERRO ÍTEM"), MsgErro);
    return false;
}

// Turns what was typed in the code column into a full grid line. A false return leaves the item as
// it was, since its fields are written only after the registry row has been found.
bool ResolveCodigoItemOS(ItemOS& item, const QString& digitado, const ConsultaCodigoOS& consulta)
{
    const bool servico = item.servico();
    QString codigo = servico ? Valida_Codigo_Servico(digitado.trimmed()) : Localiza_CodigoProduto(digitado.trimmed());
    if (codigo.isEmpty()) {
        // The lookup window is offered only when the typed code leads nowhere. Without a callback,
        // or when the user closes it without a choice, the line is given up without a message from
        // here.
        const std::optional<QString> escolhido = consulta ? consulta(servico) : std::nullopt;
        if (!escolhido || escolhido->trimmed().isEmpty())
            return false;
        codigo = escolhido->trimmed();
    }
    if (servico) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("select DESCRICAO, VALOR from SERVICOS where CODIGO = ?"), { codigo.toInt() });
        if (!q.next())
            return false;
        // A description typed over the service's name stays while its code is entered again.
        if (item.descricao.trimmed().isEmpty() || item.codigo.trimmed() != codigo)
            item.descricao = q.value(0).toString().trimmed();
        // The price is taken from the registry again even when the typed description is kept.
        item.valorUnitario = q.value(1).isNull() ? Decimal() : decimalDoCampo(q, 1);
    } else {
        QSqlQuery q = Executa_Select(QStringLiteral("select NOME from PRODUTOS where CODIGO = ?"), { codigo });
        if (!q.next())
            return false;
        item.descricao = q.value(0).toString().trimmed();
        // Prices are kept per branch. The ordering puts the session's branch first and lets
        // another branch's price serve when it has none; with no price row at all the item costs
        // zero.
        item.valorUnitario = primeiroDecimal(
            QStringLiteral("select first 1 PRECO_VENDA from PCO_PROD where CODIGO_PRODUTO = ? and GRUPO_DE_PRECO = 1 "
                           "order by case when FILIAL = ? then 0 else 1 end"),
            { codigo, sessao().iCodigoFilial });
        // Whatever is not "S" was looked up as a product, so a line with a blank or other kind
        // becomes a part here. Without this, peca() would be false and the later product and stock
        // checks would not apply to it.
        item.tipoItem = QStringLiteral("P");
    }
    item.codigo = codigo;
    // Entering a code restarts the quantity at 1, also when the same code is entered again.
    item.qtde = Decimal(1);
    return true;
}

// Unlike ResolveCodigoItemOS, this takes the price from the product row itself (PCO_VENDA), not
// from the branch price table.
std::optional<ItemOS> ItemDoCodigoBarrasOS(const QString& codigoBarra, const Decimal& quantidadeLida)
{
    const QString barra = codigoBarra.trimmed();
    QSqlQuery q = Executa_Select(
        QStringLiteral("select first 1 CODIGO, NOME, PCO_VENDA from PRODUTOS where CODIGO_BARRA = ?"), { barra });
    // A blank barcode is refused even if the query finds a row, because products stored with an
    // empty barcode would otherwise match it.
    if (barra.isEmpty() || !q.next()) {
        ExibeMsg(QLatin1Char('[') + barra + QStringLiteral("]|O código de barras não foi encontrado."),
            QStringLiteral("ERRO CÓD. DE BARRAS"), MsgErro);
        return std::nullopt;
    }
    ItemOS item;
    item.tipoItem = QStringLiteral("P");
    item.codigo = q.value(0).toString().trimmed();
    item.descricao = q.value(1).toString().trimmed();
    item.valorUnitario = q.value(2).isNull() ? Decimal() : decimalDoCampo(q, 2);
    // For codes beginning with 2 the quantity is worked out from the barcode and the unit price,
    // so the price must be set before this line. The quantity read by the caller is then ignored.
    item.qtde
        = barra.startsWith(QLatin1Char('2')) ? Calcula_Qtde_Codigo_Balanca(barra, item.valorUnitario) : quantidadeLida;
    return item;
}

bool Verifica_Estoque_Item(const DocumentoOS& d, const QString& tipoTela, const ItemOS& item)
{
    // Only parts of a real order are checked against stock: a quote, a service or a line without a
    // code passes.
    if (tipoTela != kTipoOS || !item.peca() || item.codigo.trimmed().isEmpty())
        return true;
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE"), false)
            .trimmed()
        == QLatin1String("S"))
        return true;
    const QString coluna = colunaEstoqueDaFilial(d.filial);
    // What this order has already stored of the product is added back to the stock before
    // comparing. With 2 in stock and 3 saved, a quantity of 5 passes and 6 is refused with a
    // shortage of 1. A new order has no stored lines and adds zero.
    const Decimal gravado = primeiroDecimal(
        QStringLiteral("select sum(QTDE) from VEN_ITENS where CHAVE_TABELA = ? and CODIGO_PRODUTO = ?"),
        { d.chave, item.codigo });
    // A product may name another one in PRODUTO_BAIXA; the stock compared, and the name and unit
    // in the message, are then those of that other product.
    const QString baixa
        = campoDe(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.codigo, QStringLiteral("PRODUTO_BAIXA"));
    // A column name cannot be a bound value, so it is placed in the text; the product code stays
    // bound.
    QSqlQuery q = Executa_Select(QStringLiteral("select %1, NOME, MEDIDA from PRODUTOS where CODIGO = ?").arg(coluna),
        { baixa.isEmpty() ? item.codigo : baixa });
    // A product that is not found does not stop the line here; ProsseguirParaCliente looks up the
    // part's code itself beforehand.
    if (!q.next())
        return true;
    const Decimal estoque = q.value(0).isNull() ? Decimal() : decimalDoCampo(q, 0);
    if (estoque + gravado >= item.qtde)
        return true;
    ExibeMsg(QStringLiteral("Falta de estoque ! |Estoque atual do produto |\"") + q.value(1).toString().trimmed()
            + QStringLiteral("\"|é menor que quantidade vendida.|Falta de estoque .: ")
            + formatarComMascara(item.qtde - (estoque + gravado), QStringLiteral(",##0.00")) + QStringLiteral(" - ")
            + q.value(2).toString().trimmed(),
        QStringLiteral("ESTOQUE NEGATIVO"), MsgErro);
    return false;
}

// Takes the entry from the item grid to the client step. The checks run from cheap lookups to the
// questions put to the user, and the document's type and salesperson are written only towards the
// end.
bool ProsseguirParaCliente(DocumentoOS& d, EstadoEntradaOS& estado, CampoOS& foco)
{
    foco = CampoOS::Nenhum;
    estado.linhaRecusada = -1;
    if (!existeEntradaOS(QStringLiteral("ANDAMENTO_OS"), QStringLiteral("CODIGO"), QString::number(d.andamento)))
        return recusaPasso(QStringLiteral("Andamento de O.S. %1, não foi encontrado no cadastro").arg(d.andamento),
            QStringLiteral("ERRO CÓD. ANDAMENTO O.S."), foco, CampoOS::Andamento);
    // Lines without a code are removed from the document itself, and stay removed if a later check
    // refuses the step. It comes before the loop so that linhaRecusada is an index into the
    // remaining lines.
    d.itens.removeIf([](const ItemOS& item) { return item.codigo.trimmed().isEmpty(); });
    if (!clienteValidado(d, estado)) {
        foco = CampoOS::Cliente;
        return false;
    }
    bool temServico = false;
    for (qsizetype linha = 0; linha < d.itens.size(); ++linha) {
        const ItemOS& item = d.itens.at(linha);
        // Anything that is not a part is looked up as a service, including a line of some other
        // kind.
        if (item.peca()) {
            if (!existeEntradaOS(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.codigo))
                return recusaPasso(
                    QStringLiteral("Produto de código %1, não foi encontrado no cadastro").arg(item.codigo),
                    QStringLiteral("ERRO CÓD. PRODUTO"), foco, CampoOS::Grade);
            continue;
        }
        if (!existeEntradaOS(QStringLiteral("SERVICOS"), QStringLiteral("CODIGO"), item.codigo))
            return recusaPasso(QStringLiteral("Serviço de código %1, não foi encontrado no cadastro").arg(item.codigo),
                QStringLiteral("ERRO CÓD. SERVIÇO"), foco, CampoOS::Grade);
        temServico = true;
        // With a technician per line, each service line needs its own registered one, and the
        // refused line's index tells the screen where to go. The message pads the code to five
        // digits: 42 is shown as 00042.
        if (d.tecnicoPorItem && !funcionarioExiste(item.tecnico)) {
            estado.linhaRecusada = int(linha);
            return recusaPasso(item.tecnico != 0 ? QStringLiteral("Profissional %1, não foi encontrado no cadastro")
                                                       .arg(item.tecnico, 5, 10, QLatin1Char('0'))
                                                 : kProfissionalObrigatorio,
                kTituloProfissional, foco, CampoOS::Tecnico);
        }
    }
    // With a single technician for the whole order, one is demanded only when there is at least
    // one service; an order of parts alone needs none.
    if (!d.tecnicoPorItem && temServico) {
        if (d.tecnico == 0)
            return recusaPasso(kProfissionalObrigatorio, kTituloProfissional, foco, CampoOS::Tecnico);
        if (!funcionarioExiste(d.tecnico))
            return recusaPasso(QStringLiteral("Profissional %1, não foi encontrado no cadastro").arg(d.tecnico),
                kTituloProfissional, foco, CampoOS::Tecnico);
    }
    // Here true means the step may go on, despite the name; false stops it at the grid.
    if (!Excedeu_qtde_itens_ped(int(d.itens.size()))) {
        foco = CampoOS::Grade;
        return false;
    }
    QString dataGuardada;
    QString tipoGuardado;
    // A new order has nothing stored, so the date and type go to the confirmation empty.
    if (d.chave != 0) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("select DATA_EMISSAO, TIPO_DOC from VEN_BASIC where CHAVE_TABELA = ?"), { d.chave });
        if (q.next()) {
            dataGuardada = q.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy"));
            tipoGuardado = q.value(1).toString().trimmed();
        }
    }
    // A type already chosen on this screen comes before the stored one, which serves while the
    // screen has none.
    QString tipo = estado.tipoTela.isEmpty() ? tipoGuardado : estado.tipoTela;
    if (!Confirmar_OS(dataGuardada, tipoGuardado, tipo)) {
        foco = CampoOS::Grade;
        return false;
    }
    // The type is kept before the stock check because that check depends on it. If stock then
    // refuses the step, the chosen type remains for the next try.
    estado.tipoTela = tipo.isEmpty() ? kTipoOS : tipo;
    d.tipo = estado.tipoTela;
    for (const ItemOS& item : d.itens) {
        if (!Verifica_Estoque_Item(d, estado.tipoTela, item)) {
            foco = CampoOS::Grade;
            return false;
        }
    }
    // The salesperson becomes the logged-in user each time this step passes, replacing the one the
    // document had. ProsseguirParaFechamento then checks this value.
    d.vendedor = sessao().iCodigoUsuario;
    return true;
}

// Checks the header and client before the payment step and stops at the first failure, with the
// focus on the field concerned. It leaves the document unchanged.
bool ProsseguirParaFechamento(DocumentoOS& d, EstadoEntradaOS& estado, CampoOS& foco)
{
    foco = CampoOS::Nenhum;
    const QString tituloVendedor = QStringLiteral("ERRO CÓD. VENDEDOR");
    if (d.vendedor == 0)
        return recusaPasso(QStringLiteral("Vendedor deve ser informado."), tituloVendedor, foco, CampoOS::Vendedor);
    if (!funcionarioExiste(d.vendedor))
        return recusaPasso(QStringLiteral("Vendedor não encontrado."), tituloVendedor, foco, CampoOS::Vendedor);
    if (!d.data.isValid())
        return recusaPasso(QStringLiteral("Data da OS é de preenchimento obrigatório"),
            QStringLiteral("ERRO DATA O.S."), foco, CampoOS::Data);
    if (!d.hora.isValid())
        return recusaPasso(QStringLiteral("Hora da OS é de preenchimento obrigatório"),
            QStringLiteral("ERRO HORA O.S."), foco, CampoOS::Hora);
    if (d.cliente.codigo <= 0)
        return recusaPasso(QStringLiteral("Campo Cod Cliente é de preenchimento obrigatório"),
            QStringLiteral("ERRO CÓD. CLIENTE"), foco, CampoOS::Cliente);
    // Sets the focus without a message of its own, unlike recusaPasso.
    const auto falha = [&foco](CampoOS campo) {
        foco = campo;
        return false;
    };
    // The client may have been changed since the previous step; if not, the remembered code makes
    // this return at once.
    if (!clienteValidado(d, estado))
        return falha(CampoOS::Cliente);
    // The dates are checked as the screen's masked fields hold them.
    validacaoCampos()._sTipoDeValidacao = QStringLiteral("MASKEDIT");
    if (!ValidaDataMaskEdit(d.data.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("data do OS")))
        return falha(CampoOS::Data);
    if (!Valida_CPF_CNPJ_Cliente(d.cliente.cpfCnpj))
        return falha(CampoOS::CpfCnpj);
    // The state registration is checked only for clients registered as "J". The kind comes from
    // the client registry, so a code that is not found there skips the check.
    const QString pessoa = campoDe(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"),
        QString::number(d.cliente.codigo), QStringLiteral("PESSOA"));
    if (pessoa == QLatin1String("J")
        && !Valida_IE_Cliente(d.cliente.cpfCnpj, d.cliente.inscEstadualRg, d.cliente.estado))
        return falha(CampoOS::InscEstadual);
    if (!Valida_Nome_Cliente(d.cliente.nome))
        return falha(CampoOS::Nome);
    // A missing birthday is passed as the empty date mask, not as an empty string, to match what a
    // masked field holds when nothing is typed.
    if (!Valida_Data_Aniversario(d.cliente.aniversario.isValid()
                ? d.cliente.aniversario.toString(QStringLiteral("dd/MM/yyyy"))
                : QStringLiteral("  /  /    ")))
        return falha(CampoOS::Aniversario);
    if (!Verifica_Cheques_Devolvidos(d.cliente.cpfCnpj, QString::number(d.cliente.codigo)))
        return falha(CampoOS::CpfCnpj);
    return true;
}

// Splits the services total between the salon and its partner technicians. With services of
// 300.00, of which 200.00 belong to a partner at 40%, that partner's line gets 80.00 and the salon
// keeps 220.00.
ResumoParceiroOS Resumo_Profissional_Parceiro(const DocumentoOS& d, const TotaisOS& totais)
{
    ResumoParceiroOS resumo;
    resumo.numero = d.chave == 0 ? QStringLiteral("Nova Ordem de Serviço") : d.numero;
    resumo.totalSalao = totais.servicos;
    const QString lista = Lista_Tecnicos_OS(d.itens);
    // When the technician list is just "001" the summary has no lines, and the salon keeps the
    // whole services total.
    if (lista == QLatin1String("001"))
        return resumo;
    QSet<int> vistos;
    for (const QString& parte : lista.split(QLatin1Char(','))) {
        // Codes are compared as numbers, so "007" and "7" count as the same technician and the
        // share is taken off once.
        const int codigo = parte.trimmed().toInt();
        if (vistos.contains(codigo))
            continue;
        vistos.insert(codigo);
        Decimal totalTecnico;
        for (const ItemOS& item : d.itens) {
            if (item.servico() && item.tecnico == codigo)
                totalTecnico += item.valorTotal();
        }
        QSqlQuery f
            = Executa_Select(QStringLiteral("select NOME, PARCEIRO from FUNCIONA where CODIGO = ?"), { codigo });
        const QString nome = f.next() ? f.value(0).toString().trimmed() : QString();
        // isValid() tells whether the next() above reached a row, so an employee who is not found
        // is listed as a non-partner with an empty name.
        const bool parceiro = f.isValid() && f.value(1).toString().trimmed() == QLatin1String("S");
        LinhaParceiroOS linha;
        if (!parceiro) {
            linha.rotulo = nome.left(21) + QStringLiteral(" (0% - NÃO PARCEIRO):");
            linha.semComissao = true;
        } else {
            // When an employee has several commission rows, the highest rate is the one applied.
            // No row gives zero, which is shown as having no commission.
            const Decimal taxa = primeiroDecimal(
                QStringLiteral("select max(COMISSAO) from FUNCIONA_COMISSAO where CODIGO_FUNCIONA = ?"), { codigo });
            const QString textoTaxa = formatarComMascara(taxa, QStringLiteral("0.##"));
            if (taxa == Decimal()) {
                linha.rotulo = nome.left(20) + QStringLiteral(" (0% - SEM COMISSÃO):");
                linha.semComissao = true;
            } else {
                linha.rotulo = nome + QStringLiteral(" (") + textoTaxa + QStringLiteral("%):");
                // Rounded to the cent with halves up: 33.3% of 50.05 is 16.66665 and gives 16.67.
                // The rounded value is what leaves the salon's part, so the lines and the salon
                // still add up to the services total.
                linha.valor = (taxa * totalTecnico).dividido(Decimal(100), 2, Arredondamento::MeioParaCima);
                resumo.totalSalao -= linha.valor;
            }
        }
        resumo.linhas << linha;
    }
    return resumo;
}

// Replaces the callback installed before. With the salon setting on,
// Confirma_Profissional_Parceiro refuses until one is installed, so this has to run before an
// order is concluded.
void definirConfirmacaoParceiroOS(ConfirmacaoParceiroOS confirmacao)
{
    confirmacaoInstalada() = std::move(confirmacao);
}

bool Confirma_Profissional_Parceiro(DocumentoOS& d, const TotaisOS& totais)
{
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-RAMO_SALAO_BELEZA"), false).trimmed()
        != QLatin1String("S"))
        return true;
    if (!confirmacaoInstalada())
        return false;
    const bool quitarAutomatico
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-QUITAR_AUT"), false).trimmed()
        == QLatin1String("S");
    // Starts from the order's date and is read again after the callback, which may have set
    // another day.
    QDate dataCaixa = d.data;
    if (!confirmacaoInstalada()(Resumo_Profissional_Parceiro(d, totais), totais, quitarAutomatico, dataCaixa))
        return false;
    // An order settled on saving is dated on the cash day chosen here.
    if (quitarAutomatico && dataCaixa.isValid())
        d.data = dataCaixa;
    return true;
}

// Works on a copy, and the caller's document is replaced only after a successful save. A refusal
// or a failed save therefore leaves the screen's data as typed, including the zero instalments and
// the date.
bool Concluir_OS(DocumentoOS& documento, const QDate& hoje, CampoOS& foco)
{
    foco = CampoOS::Nenhum;
    DocumentoOS d = documento;
    // Instalments of zero value are dropped first, so the payment checks and the save do not see
    // them.
    d.planos.removeIf([](const PlanoOS& plano) { return plano.valor == Decimal(); });
    const TotaisOS totais = CalculaTotaisFormPed(d);
    if (totais.liquido < Decimal())
        return recusaPasso(QStringLiteral("Total Líquido nao pode ser negativo !"),
            QStringLiteral("ERRO TOTAL LÍQUIDO"), foco, CampoOS::DescontoPercentual);
    int linhaRecusada = -1;
    if (!VerificaTotalPlanosPed(d, totais.liquido) || !VerificaPrazoMedioPed(d, hoje)) {
        foco = CampoOS::Planos;
        return false;
    }
    if (!VerificaPlanosPagamentoPed(d, totais.liquido, &linhaRecusada)) {
        foco = CampoOS::Planos;
        return false;
    }
    // The save runs only after the partner confirmation, which may still change the order's date.
    // On either failure foco stays at Nenhum, so no field is pointed out.
    if (!Confirma_Profissional_Parceiro(d, totais) || !GravarOS(d))
        return false;
    documento = d;
    return true;
}

// True means the screen may close. A stored order is always asked about, since nothing here
// compares it with what was loaded; a new one only when a grid line was typed.
bool SairOS(const DocumentoOS& d)
{
    if (d.chave == 0) {
        // The grid's empty line is no typed line.
        const bool digitou = std::any_of(d.itens.begin(), d.itens.end(),
            [](const ItemOS& item) { return !item.codigo.trimmed().isEmpty() || !item.emBranco(); });
        if (!digitou)
            return true;
        return ExibeMsg(QStringLiteral("Confirma cancelar possíveis dados desta nova O.S. ?"),
                   QStringLiteral("CANCELAR"), MsgPergunta)
            == RespSim;
    }
    if (ExibeMsg(QStringLiteral("Você recuperou a O.S. de Nr ") + d.numero
                + QStringLiteral(" más não gravou !|Confirma cancelar possíveis novos dados desta O.S. ?"),
            QStringLiteral("CANCELAR"), MsgPergunta)
        != RespSim)
        return false;
    // Clears the order's editing mark on leaving. If that fails, the user sees the error but the
    // screen still closes, because the choice to leave has already been confirmed.
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("SairOS"));
        AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("EM_EDICAO"), QStringLiteral("N"),
            Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { d.chave }), unidade);
        unidade.commit();
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), QStringLiteral("ERRO GRAVAR O.S."),
            MsgErro);
    }
    return true;
}

// Finds the line spacing in the layout's file name and stores it as a setting: "0" for the 6LPP
// layouts, "1" for the 8LPP ones. The name is put in upper case and searched inside the text, so a
// folder in front or lower case makes no difference. An empty result means either another layout,
// with the setting untouched, or a setting that could not be stored.
std::optional<QString> Impressao_LPP_OS(const QString& layout)
{
    const QString nome = layout.toUpper();
    QString espacamento;
    if (nome.contains(QLatin1String("OS_MEIA_PAGINA_6LPP.LAY"))
        || nome.contains(QLatin1String("OS_PAGINA_INTEIRA_6LPP.LAY")))
        espacamento = QStringLiteral("0");
    else if (nome.contains(QLatin1String("OS_MEIA_PAGINA_8LPP.LAY"))
        || nome.contains(QLatin1String("OS_PAGINA_INTEIRA_8LPP.LAY")))
        espacamento = QStringLiteral("1");
    else
        return std::nullopt;
    if (!ConfigGrava(QStringLiteral("OS-EspacamentoOS"), espacamento, QStringLiteral("N")))
        return std::nullopt;
    return espacamento;
}

} // namespace pellurix
