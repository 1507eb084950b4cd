/* A fake of the Daruma library for the tests of the type-11 driver: every command is written to a
   journal with its arguments; the error numbers of the commands (one per command, in turn; "000" once
   the script runs out), the methods' return code and the texts of the reading functions are scripted
   through the FalsoEcf_ functions. Built by the test build only; the program never ships it. */
#include "falso_comum.h"

static int busca = 1;

#define ERROS 16
static char erros[ERROS][8];
static int proximoErro = 0;
static int errosScript = 0;

static void reinicia_proprio(void)
{
    busca = 1;
    proximoErro = errosScript = 0;
    memset(erros, 0, sizeof erros);
}

EXPORTA void FalsoEcf_Busca(int codigo) { busca = codigo; }
/* The error number of the next command not yet scripted. */
EXPORTA void FalsoEcf_Erro(const char* numero)
{
    if (errosScript < ERROS)
        snprintf(erros[errosScript++], sizeof erros[0], "%s", numero);
}

/* ---- the library: the last command's error ---- */

EXPORTA int CHAMADA eRetornarAvisoErroUltimoCMD_ECF_Daruma(char* aviso, char* erro)
{
    responde("aviso", aviso, 300);
    responde("erro", erro, 300);
    return 1;
}
EXPORTA int CHAMADA rStatusUltimoCmd_ECF_Daruma(char* erro, char* aviso, int* a, int* b)
{
    const char* numero = proximoErro < errosScript ? erros[proximoErro++] : "000";
    memcpy(erro, numero, strlen(numero) < 4 ? strlen(numero) : 4);
    memcpy(aviso, "000", 3);
    *a = *b = 0;
    return 1;
}
EXPORTA int CHAMADA eInterpretarRetorno_ECF_Daruma(int codigo, char* texto)
{
    char numero[16];
    snprintf(numero, sizeof numero, "ret %d", codigo);
    memcpy(texto, numero, strlen(numero));
    return 1;
}

/* ---- the library: commands ---- */

COMANDO(iCFAbrir_ECF_Daruma, 3, char* a, char* b, char* c)
COMANDO(iCFVender_ECF_Daruma, 8, char* a, char* b, char* c, char* d, char* e, char* f, char* g, char* h)
COMANDO(iCFTotalizarCupom_ECF_Daruma, 2, char* a, char* b)
COMANDO(iCFEfetuarPagamento_ECF_Daruma, 3, char* a, char* b, char* c)
COMANDO(iCFEncerrarConfigMsg_ECF_Daruma, 1, char* a)
COMANDO(iCFCancelar_ECF_Daruma, 0, void)
COMANDO(iLeituraX_ECF_Daruma, 0, void)
COMANDO(iReducaoZ_ECF_Daruma, 2, char* a, char* b)
COMANDO(regAlterarValor_Daruma, 2, char* a, char* b)
COMANDO(iMFLer_ECF_Daruma, 2, char* a, char* b)
COMANDO(iSangria_ECF_Daruma, 2, char* a, char* b)
COMANDO(iSuprimento_ECF_Daruma, 2, char* a, char* b)
COMANDO(eAbrirGaveta_ECF_Daruma, 0, void)
COMANDO(confHabilitarHorarioVerao_ECF_Daruma, 0, void)
COMANDO(confDesabilitarHorarioVerao_ECF_Daruma, 0, void)
COMANDO(confCadastrarPadrao_ECF_Daruma, 2, char* a, char* b)
COMANDO(iCCDAbrir_ECF_Daruma, 7, char* a, char* b, char* c, char* d, char* e, char* f, char* g)
COMANDO(iCCDImprimirTexto_ECF_Daruma, 1, char* a)
COMANDO(iCCDFechar_ECF_Daruma, 0, void)
COMANDO(iRGAbrir_ECF_Daruma, 1, char* a)
COMANDO(iRGImprimirTexto_ECF_Daruma, 1, char* a)
COMANDO(iTEF_Fechar_ECF_Daruma, 0, void)

/* ---- the library: readings ---- */

EXPORTA int CHAMADA rVerificarReducaoZ_ECF_Daruma(char* pendente)
{
    const char* args[] = { "" };
    anota("rVerificarReducaoZ_ECF_Daruma", 0, args);
    responde("rVerificarReducaoZ_ECF_Daruma", pendente, 1);
    return 1;
}
EXPORTA int CHAMADA rCFVerificarStatus_ECF_Daruma(char* estado, int* aberto)
{
    const char* texto = resposta("rCFVerificarStatus_ECF_Daruma");
    const char* args[] = { "" };
    anota("rCFVerificarStatus_ECF_Daruma", 0, args);
    *aberto = texto ? atoi(texto) : 0;
    estado[0] = texto ? texto[0] : '0';
    return 1;
}
EXPORTA int CHAMADA rRetornarInformacao_ECF_Daruma(char* indice, char* buffer)
{
    char nome[64];
    const char* args[] = { indice };
    anota("rRetornarInformacao_ECF_Daruma", 1, args);
    snprintf(nome, sizeof nome, "info%s", indice);
    responde(nome, buffer, 21);
    return retorno;
}
EXPORTA int CHAMADA eBuscarPortaVelocidade_ECF_Daruma(void)
{
    const char* args[] = { "" };
    anota("eBuscarPortaVelocidade_ECF_Daruma", 0, args);
    return busca;
}
EXPORTA int CHAMADA rLerAliquotas_ECF_Daruma(char* buffer)
{
    const char* args[] = { "" };
    anota("rLerAliquotas_ECF_Daruma", 0, args);
    responde("rLerAliquotas_ECF_Daruma", buffer, 330);
    return retorno;
}
