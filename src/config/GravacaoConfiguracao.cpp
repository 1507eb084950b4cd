/*
 * Checks the values of the configuration screen and then stores them. The screen passes a
 * ValoresTela through the checks, which give back a refusal or a note and leave the display to the
 * caller. Grava_Configuracao then converts each shown value through armazenado and sends it to the
 * user's INI or to the branch's settings, block by block. A null text means "leave the stored
 * value alone" throughout, while an empty one is written. Mudanca_Auditoria and
 * Aliquotas_Exigem_Tecnico compare the screen with what is stored, so they must be asked before
 * the save.
 */
#include "config/GravacaoConfiguracao.h"

#include "config/AbasFormularios.h"
#include "config/AbasNotas.h"

#include "config/CargaConfiguracao.h"
#include "platform/Caminhos.h"
#include "shared/fiscal/RamoServico.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/LimitesValorUnitario.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/numeros/Numeros.h"

#include <QDir>

namespace pellurix {

// Conversions may return a null text to have the key skipped, which is why the null test comes
// before the cut. The callers test isNull, not isEmpty, so a field the user cleared is still
// written as blank.
QString Valor_Mostrado_A_Gravar(const CampoConfig& c, const ValoresTela& tela)
{
    const QString mostrado = tela.valor(c.controle);
    if (c.tipo == Controle::Segredo && mostrado.isEmpty())
        return {}; // a secret nobody retyped stays as it is
    QString valor = c.aoGravar ? c.aoGravar(mostrado, c, tela) : mostrado;
    // A limit of 0 means no limit. A secret is left out of the cut because what its conversion
    // returns must be stored whole.
    if (!valor.isNull() && c.limite > 0 && c.tipo != Controle::Segredo)
        valor = valor.left(c.limite);
    return valor;
}

namespace {
// Shared by the note and by the writer of the titles file, so that the note tells the number of
// lines really kept.
constexpr int kMaximoTitulos = 25;

// One numeric check: the field to read, the tab and field to go back to, and the message, which
// recusa joins as cabeca, "|" and cauda.
struct Verificacao {
    const char* controle;
    const char* aba;
    const char* cabeca;
    const char* cauda;
    const char* titulo;
};

// Numbers of the tab "Geral" (decimal comma; a blank field fails).
const Verificacao kDecimais[] = {
    { "C_DifCx", "Geral", "O campo diferença máxima no caixa", "foi preenchido incorretamente.",
        "ERRO DIFERENÇA MÁX. NO CAIXA" },
    { "C_MoedaExterna", "Geral", "O campo [Valor da moeda externa]",
        "foi preenchido incorretamente. Pode ate ser valor 1", "ERRO VALOR DA MOEDA EXTERNA" },
    { "C_Cod_Pais", "Geral", "O campo [Código do país]", "foi preenchido incorretamente. Pode ate ser valor 0",
        "ERRO CÓDIGO DO PAÍS" },
    { "C_Cod_Emp", "Geral", "O campo [Código da empresa]", "foi preenchido incorretamente. Pode ate ser valor 0",
        "ERRO CÓDIGO DA EMPRESA" },
    { "C_PrMGer", "Geral", "O campo [Prazo médio para gerente]", "foi preenchido incorretamente. Pode ate ser valor 0",
        "ERRO PRAZO MÉDIO PARA GERENTE" },
    { "C_PrMVen", "Geral", "O campo [Prazo médio para vendedor]", "foi preenchido incorretamente. Pode ate ser valor 0",
        "ERRO PRAZO MÉDIO PARA VENDEDOR" },
};

// Whole numbers of the other tabs (trimmed).
const Verificacao kInteiros[] = {
    { "C_NrMaximoItens_NaTela", "Pedido",
        "O campo [Número máximo de ítens permitido para o Pedido / Orçamento (Na tela)]",
        "foi preenchido incorretamente. Pode ate ser zero", "ERRO NR. MÁX. DE ÍTENS PERM. PED/ORÇ." },
    { "C_LinhasAposPedBobina", "Pedido", "O campo [Nr de linhas a saltar apos impressão do Pedido Bobina]",
        "foi preenchido incorretamente. Pode ate ser zero", "ERRO NR. DE LINHAS A SALTAR APÓS IMP. PEDIDO BOBINA" },
    { "C_ViasImpressaoPedBobina", "Pedido", "O campo [Nr de Vias na impressão do Pedido Bobina]",
        "foi preenchido incorretamente. Pode ate ser um (1)", "ERRO CONFIG" },
    { "C_NrMaximoItensNaTelaOS", "O.S.", "O campo Número máximo de ítens permitido na tela (Guia O.S)",
        "não pode ficar em branco. Pode ate ser zero", "ERRO NR. MÁX. DE ÍTENS PERM. NA TELA O.S." },
};

// The company's address, stopping at the first field left empty.
const struct {
    const char* controle;
    // What the field holds when nothing was typed. The CEP needs it because its mask leaves the
    // "-" in place, so trimming alone would not find it empty.
    const char* vazio;
    const char* texto;
    const char* titulo;
} kEndereco[] = {
    { "C_Cidade", "", "O campo Cidade deve ser preenchido.", "ERRO CIDADE" },
    { "C_CEP", "     -   ", "O campo CEP deve ser preenchido.", "ERRO CEP" },
    { "C_UF", "", "O campo Estado deve ser preenchido.", "ERRO ESTADO" },
    { "C_NomeEmp", "", "O campo nome empresa deve ser preenchido.", "ERRO NOME DA EMPRESA" },
};

RecusaConfig recusa(const Verificacao& v)
{
    return { QString::fromUtf8(v.cabeca) + QLatin1Char('|') + QString::fromUtf8(v.cauda), QString::fromUtf8(v.titulo),
        QString::fromUtf8(v.aba), QString::fromLatin1(v.controle) };
}

// Blank text, "2,5" and letters fail; zero and negative numbers pass.
bool inteiro(const QString& texto)
{
    bool ok = false;
    texto.trimmed().toLongLong(&ok);
    return ok;
}

// No value means the text is not a number. Aliquotas_Exigem_Tecnico counts that as zero.
std::optional<Decimal> aliquota(const QString& texto)
{
    return lerNumero(texto.trimmed());
}

QString armazenado(const CampoConfig& c, const ValoresTela& tela)
{
    // A list that could not show its stored value writes it back as it was, unless the user chose an entry.
    const auto mantido = tela.listasMantidas.constFind(c.controle);
    // The choice is detected by comparing with the text loaded into the control, so going back to
    // the loaded entry counts as no choice and keeps the stored value.
    if (mantido != tela.listasMantidas.cend() && tela.valor(c.controle) == tela.carregados.value(c.controle))
        return *mantido;
    return Valor_Mostrado_A_Gravar(c, tela);
}

// When the local INI cannot be opened the method returns quietly and the rest of the save goes on.
// Keys with a null value are not touched in the file.
void gravarIniUsuario(const ValoresTela& tela)
{
    std::unique_ptr<ArquivoIni> ini;
    if (!Abre_Ini_Local(ini))
        return;
    for (const CampoConfig& c : Campos_Ini_Usuario()) {
        const QString valor = armazenado(c, tela);
        if (!valor.isNull())
            ini->gravar(c.secaoIni, c.chave, valor);
    }
    ini->salvar();
}

// Runs in a unit of work of its own, committed before the blocks are written, so the audit line
// stays even if a block fails later.
void gravarAuditoria(const QString& historico)
{
    UnidadeDeTrabalho unidade(QStringLiteral("TF_ConfigPrincipal"));
    Auditoria_Sistema(QStringLiteral("A"), historico, unidade);
    unidade.commit();
}

// Stores the starting keys of a branch that had no configuration yet; they do not come from the
// screen's fields, and only the title is given by the caller.
void gravarPrimeiraConfiguracao(const OpcoesGravacao& opcoes)
{
    const QString n = QStringLiteral("N");
    ConfigGrava(QStringLiteral("VERSAO_PELLURIX"), opcoes.tituloAplicacao, n);
    ConfigGrava(QStringLiteral("EMITIR_RODAPE_RELATORIOS_QUORVAN"), QStringLiteral("S"), n);
    ConfigGrava(QStringLiteral("AA_DEMO-MODELO_APRESENTACAO"), n, n);
    ConfigGrava(QStringLiteral("AA_DEMO-APRESENTACAO"), n, n);
    ConfigGrava(QStringLiteral("CLIENTES-FIELD_DEFAULT"), QStringLiteral("0"), n);
}

// Writes the fields in the order of the block. An exception is not caught here: it leaves the
// remaining fields unwritten and reaches Grava_Configuracao, which records the block.
void gravarBloco(const BlocoConfig& bloco, const ValoresTela& tela)
{
    for (const CampoConfig& c : bloco.campos) {
        const QString valor = armazenado(c, tela);
        if (valor.isNull())
            continue;
        const QString linhaColuna = c.linhaColuna ? QStringLiteral("S") : QStringLiteral("N");
        // These fields are stored under branch "1" whichever branch is logged in; the others go
        // through ConfigGrava_Tela.
        if (c.origem == Origem::Filial1)
            ConfigGrava_Filial(c.chave, valor, linhaColuna, QStringLiteral("1"));
        else
            ConfigGrava_Tela(c.chave, valor, linhaColuna);
    }
}
} // namespace

// Stops at the first refusal, so the user corrects one field at a time: first the address, then
// the numbers, the lines and columns, and last the checks of the bank slips and of the note tabs.
std::optional<RecusaConfig> Verifica_Campos_Configuracao(const ValoresTela& tela)
{
    for (const auto& e : kEndereco) {
        const QString valor = tela.valor(QString::fromLatin1(e.controle));
        if (valor.trimmed().isEmpty() || valor == QLatin1String(e.vazio))
            return RecusaConfig { QString::fromUtf8(e.texto), QString::fromUtf8(e.titulo), QStringLiteral("Empresa"),
                QString::fromLatin1(e.controle) };
    }
    for (const Verificacao& v : kDecimais) {
        // The test is whether a number could be read, not its value: "0" passes, as the messages
        // promise.
        if (!lerNumero(tela.valor(QString::fromLatin1(v.controle)).trimmed()))
            return recusa(v);
    }
    for (const Verificacao& v : kInteiros) {
        if (!inteiro(tela.valor(QString::fromLatin1(v.controle))))
            return recusa(v);
    }
    if (auto r = Verifica_Linhas_Colunas(tela))
        return r;
    if (auto r = Verifica_Instrucoes_Bradesco(tela))
        return r;
    if (auto r = Verifica_Contas_Boletos(tela))
        return r;
    return Verifica_Abas_Notas(tela);
}

std::optional<RecusaConfig> Verifica_Linhas_Colunas(const ValoresTela& tela)
{
    // The writer would refuse these one at a time, after the keys before them were written.
    for (const BlocoConfig& b : Blocos_Configuracao()) {
        for (const CampoConfig& c : b.campos) {
            const QString valor = tela.valor(c.controle);
            if (!c.linhaColuna || Linha_Coluna_Valida(valor))
                continue;
            // The message shows the text without spaces, so a field holding only spaces is told as
            // "Vazio" and not as an invisible value.
            const QString digitos = QString(valor).remove(QLatin1Char(' '));
            return RecusaConfig { QStringLiteral("Erro gravando configuraçao,|possivelmente campo Linha ou Coluna,|Seçao "
                                                 "...........: ")
                    + c.chave.toUpper() + QStringLiteral("|Conteúdo Inválido: ")
                    + (digitos.isEmpty() ? QStringLiteral("Vazio") : digitos)
                    + QStringLiteral("|Linha / Coluna até pode ser zero mas nao vazio"),
                b.tituloFalha, c.aba, c.controle };
        }
    }
    return std::nullopt;
}

// Changes the screen's values, not the database, so it must run before Grava_Configuracao for
// "NENHUM" to be what is stored.
std::optional<AvisoConfig> Ajusta_Produto_Garcon(ValoresTela& tela)
{
    const QString controle = QStringLiteral("C_Codigo_Prod_Serv_Garcon");
    const QString nenhum = QStringLiteral("NENHUM");
    const QString codigo = tela.valor(controle).trimmed();
    if (codigo.isEmpty()) {
        tela.definir(controle, nenhum);
        return std::nullopt;
    }
    // "NENHUM" is tested first, which spares the query. The comparison is exact: "nenhum" in small
    // letters is looked up as a product code.
    if (codigo == nenhum
        || !Consulta_Valor_SQL(QStringLiteral("select CODIGO from PRODUTOS where CODIGO = ?"), { codigo })
                .toString()
                .isEmpty())
        return std::nullopt;
    tela.definir(controle, nenhum);
    return AvisoConfig { QStringLiteral("É INEXISTENTE \"Código Produto do Serviço Garçon (10%)\" GUIA PEDIDO.|será "
                                        "assumido o texto NENHUM para este campo"),
        QStringLiteral("ERRO CAMPO") };
}

// "1", a blank or a text gives the note of the minimum, "7" gives that of the maximum, and "2" to
// "6" give none.
std::optional<AvisoConfig> Confere_Casas_Decimais_VU(const QString& casas)
{
    const QString titulo = QStringLiteral("Casas decimais para Valor Unitário");
    bool numero = false;
    const int n = casas.trimmed().toInt(&numero);
    if (!numero || n < 2)
        return AvisoConfig { QStringLiteral("O mínimo de casas decimais permitidas para o campo de Valor Unitário é: "
                                            "2. Por favor verifique o valor informado"),
            titulo };
    if (n >= 7)
        return AvisoConfig { QStringLiteral("O máximo de casas decimais permitidas para o campo de Valor Unitário é: "
                                            "6. Por favor verifique o valor informado"),
            titulo };
    return std::nullopt;
}

std::optional<AvisoConfig> Dica_Gorjeta_DF(
    const QString& uf, const QString& codigo, const QString& armazenado, const QString& ramoServico)
{
    // "NENHUM" is how the field shows that no product is set: no product, no tip.
    const QString c = codigo.trimmed();
    // The state is compared in any letter case, the codes only without the spaces around them. An
    // unchanged code gives no note, so leaving the field again does not repeat it.
    if (uf.trimmed().toUpper() != QLatin1String("DF") || c.isEmpty() || c == QLatin1String("NENHUM")
        || c == armazenado.trimmed())
        return std::nullopt;
    const QString item = Item_Lista_Servico(ramoServico);
    // Tells the user which NFS-e setting decides the item number shown in the note, or that this
    // setting is still blank.
    const QString origem = ramoServico.trimmed().isEmpty()
        ? QStringLiteral("enquanto o \"Código do Serviço (LC 116) Prestado Pela Empresa\" da aba NFS-e estiver em "
                         "branco")
        : QStringLiteral("o \"Código do Serviço (LC 116) Prestado Pela Empresa\" da aba NFS-e");
    return AvisoConfig { QStringLiteral("Vejo que você acaba de configurar o código do produto/serviço que será "
                                        "utilizado como \"Gorjeta\" do Garçon. Exclusivamente para o DF e outros "
                                        "estados que isentam de ICMS este serviço, como é o seu caso, segue como este "
                                        "item irá nas notas:||Na NFC-e, como serviço (grupo ISSQN, sem grupo de ICMS):|- "
                                        "Descrição Prod: \"Gorjeta\"|- CFOP          : 5,101|- NCM           : 00|- "
                                        "Item da lista de serviços: ")
            + item + QStringLiteral(" (") + origem
            + QStringLiteral(")||Na NF-e, como mercadoria sem ICMS:|- Aliq ICMS     : 0,00|- CSOSN         : 400 "
                             "(SIMPLES) ou CST 41 (regime NORMAL)|- CFOP Interno  : 5,101|- CFOP Externo  : 6,101||A "
                             "gorjeta não precisa de nenhuma configuração da NFS-e."),
        QStringLiteral("NORMAS GORJETA GARÇON NO DF") };
}

std::optional<AvisoConfig> Aviso_Titulos_Extras(const ValoresTela& tela)
{
    // 25 lines pass without a note; the 26th brings it.
    if (tela.titulosExtras.size() <= kMaximoTitulos)
        return std::nullopt;
    return AvisoConfig { QStringLiteral("Será salvo apenas a quantidade máxima de linhas permitida (")
            + QString::number(kMaximoTitulos) + QStringLiteral(") no arquivo Matriz\\TitulosCampos_ObsExtensa.txt"),
        QStringLiteral("TitulosCampos_ObsExtensa.Txt") };
}

MudancaAuditoria Mudanca_Auditoria(const ValoresTela& tela)
{
    // A branch with no configuration rows gives an empty text. Only a stored "N" counts as
    // switched off, so unticking the box on a first configuration also asks for confirmation.
    const QString armazenada = Existe_Config_Filial()
        ? Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-Registrar_Auditoria"), false).trimmed()
        : QString();
    const bool marcada = tela.marcado(QStringLiteral("CB_Registrar_Auditoria"));
    if (!marcada && armazenada != QLatin1String("N"))
        return MudancaAuditoria::Confirmar;
    if (marcada && armazenada == QLatin1String("N"))
        return MudancaAuditoria::Religada;
    return MudancaAuditoria::Nenhuma;
}

// The rate at zero and the rate that changed need not be the same one. Stored 0, 18 and 5 shown
// unchanged give false; changing the 5 to 4 gives true, because the first is still zero.
bool Aliquotas_Exigem_Tecnico(const ValoresTela& tela)
{
    const struct {
        const char *controle, *chave;
    } aliquotas[] = {
        { "C_AliqAprox_TribFederais", "GERAL-ALIQ_APROX_TRIB_FEDERAIS" },
        { "C_AliqAprox_TribEstaduais", "GERAL-ALIQ_APROX_TRIB_ESTADUAIS" },
        { "C_AliqAprox_TribMunicipais", "GERAL-ALIQ_APROX_TRIB_MUNICIPAIS" },
    };
    bool algumaZerada = false;
    bool todasIguais = true;
    for (const auto& a : aliquotas) {
        const std::optional<Decimal> mostrada = aliquota(tela.valor(QString::fromLatin1(a.controle)));
        // A blank or unreadable rate counts as zero here.
        if (!mostrada || *mostrada <= Decimal())
            algumaZerada = true;
        const std::optional<Decimal> guardada
            = aliquota(Le_Config_Silencioso(QStringLiteral("NUM"), QString::fromLatin1(a.chave), false));
        // Both sides fall back to zero, so a blank field and a stored zero or absent rate are
        // equal and do not count as a change.
        if (mostrada.value_or(Decimal()) != guardada.value_or(Decimal()))
            todasIguais = false;
    }
    return algumaZerada && !todasIguais;
}

// Expects the checks to have been passed already, as it runs none itself. The outcome is told by
// the result: gravado is true only when every block was written, otherwise erro and bloco tell
// where it stopped.
ResultadoGravacao Grava_Configuracao(
    const ValoresTela& tela, const OpcoesGravacao& opcoes, const AndamentoGravacao& andamento)
{
    // Read before any write, so that rows stored by this same save cannot make a first
    // configuration look like an existing one.
    const bool tinhaLinhas = Existe_Config_Filial();
    Grava_Memo_Arquivo(plataforma::caminhoLocal(Arquivo_Titulos_Extras()), tela.titulosExtras, kMaximoTitulos);
    gravarIniUsuario(tela);
    Grava_Estacao_NFCe(tela);
    if (!opcoes.historicoAuditoria.isEmpty())
        gravarAuditoria(opcoes.historicoAuditoria);
    if (!tinhaLinhas)
        gravarPrimeiraConfiguracao(opcoes);

    ResultadoGravacao resultado;
    for (const BlocoConfig& bloco : Blocos_Configuracao()) {
        if (andamento)
            andamento(QStringLiteral("Gravando configurações da guia \"") + bloco.andamento + QLatin1Char('"'),
                qMin(bloco.numero, 14));
        try {
            gravarBloco(bloco, tela);
        } catch (const std::exception& erro) {
            resultado.erro = textoDoErro(erro);
            // Points to the block in the list of blocks, not to a copy; Mensagem_Falha_Bloco takes
            // the tab's name from it.
            resultado.bloco = &bloco;
            // Blocks written before this one stay written. The cash drawer and the reload below
            // are skipped, so the running program does not load the half-saved settings here.
            return resultado;
        }
    }
    for (const CampoConfig& c : Campos_Gaveta()) {
        try {
            // The drawer's values are written just as the screen holds them, without the
            // conversions or the limit of armazenado.
            Grava_Config_Ini(Caminho_Ini_Local(), c.secaoIni, c.chave, tela.valor(c.controle));
        } catch (const std::exception&) {
            // The drawer belongs to this workstation: the branch's settings are saved all the same.
        }
    }
    // The settings in use were loaded before the save, so they and the unit-price limits are
    // loaded again once all the blocks are stored.
    Carrega_Config_Local();
    Carrega_Limites_Valor_Unitario();
    resultado.gravado = true;
    return resultado;
}

// Each file is opened, changed in this single key and saved before the next, so the other choices
// of each user are kept.
void Grava_Ini_Cada_Usuario(const QString& secao, const QString& chave, bool marcado)
{
    const QDir matriz(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Matriz")));
    for (const QString& nome : matriz.entryList({ QStringLiteral("Local_User_*.ini") }, QDir::Files)) {
        // "Local_User_" has 11 characters and ".ini" 4, so 19 leaves exactly four for the user:
        // "Local_User_0012.ini" is taken, "Local_User_00012.ini" is not.
        if (nome.size() != 19)
            continue;
        ArquivoIni ini(matriz.filePath(nome));
        ini.gravar(secao, chave, marcado ? QStringLiteral("S") : QStringLiteral("N"));
        // The first file that cannot be saved ends the loop: those before it keep the new choice
        // and those after it are not touched.
        if (!ini.salvar())
            return;
    }
}

// The three flags say which choices to spread, not their values. With skin true and its box on the
// screen unticked, every user receives "N".
void Aplica_Visual_Todos_Usuarios(const ValoresTela& tela, bool skin, bool papel, bool imagemMenu)
{
    const QString secao = QStringLiteral("VisualInterface");
    const struct {
        bool aplicar;
        const char *chave, *controle;
    } escolhas[] = {
        { skin, "EvXPStyle", "CB_Usar_Efeitos_Visuais_Skin" },
        { papel, "Usar_PapelDeParede", "CB_Usar_PapelDeParede" },
        { imagemMenu, "Mostrar_ImagemMenu", "CB_Mostrar_Imagem_Menu" },
    };
    for (const auto& e : escolhas) {
        if (e.aplicar)
            Grava_Ini_Cada_Usuario(secao, QString::fromLatin1(e.chave), tela.marcado(QString::fromLatin1(e.controle)));
    }
}

// The error comes first, then the tab. With no block in the result the quotes stay empty, so the
// call also works for a result that names none.
QString Mensagem_Falha_Bloco(const ResultadoGravacao& resultado)
{
    return resultado.erro + QStringLiteral("|Erro durante a gravação do config. Aba \"")
        + (resultado.bloco ? resultado.bloco->nome : QString()) + QLatin1Char('"');
}

} // namespace pellurix
